#pragma once
// Feeding byte streams to encodings, and texts made with the C library's
// iconv, for the encoding tests.

#include "core/encoding/character_encoding.h"

#include <memory>
#include <string>
#include <vector>

using Encoding_Ptr = std::unique_ptr<Character_Encoding>;

// A new encoding from the process's registry; null when it has none.
Encoding_Ptr find_encoding(const char* name);

struct Feed_Case {
    std::vector<int> bytes;
    std::vector<int> results; // of feed_byte, one per byte
};

struct Check_Case {
    std::vector<int> bytes;
    std::vector<bool> results; // of check_byte, one per byte
};

// Each case fed to a new encoding of that name.
void expect_feeds(const char* name, const std::vector<Feed_Case>& cases);
// Each case checked by a new encoding of that name; after the bytes, an
// ASCII letter must read as itself.
void expect_checks(const char* name, const std::vector<Check_Case>& cases);

// What `feed_byte` returns for each byte.
std::vector<int> feed_each(Character_Encoding& encoding, const std::vector<int>& bytes);
// What `check_byte` returns for each byte.
std::vector<bool> check_each(Character_Encoding& encoding, const std::vector<int>& bytes);
// The bytes `write_char` (or `to_utf8`) writes.
std::vector<int> written_bytes(Character_Encoding& encoding, int code, bool as_utf8 = false);

// `bytes` decoded with `encoding` (every completed code through
// `to_unicode`) into UTF-8.
std::string decode_to_utf8(Character_Encoding& encoding, const std::string& bytes);

// `utf8` in `charset`, converted by iconv; the test fails when it cannot be.
std::string iconv_text(const std::string& utf8, const char* charset);

// Paragraphs for the detector, each in a language with its own letters.
extern const char* const JAPANESE_TEXT;
extern const char* const KOREAN_TEXT;
extern const char* const SIMPLIFIED_CHINESE_TEXT;
extern const char* const TRADITIONAL_CHINESE_TEXT;
extern const char* const GREEK_TEXT;
extern const char* const FRENCH_TEXT;
