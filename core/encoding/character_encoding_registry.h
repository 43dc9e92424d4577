#pragma once
// core/encoding: text encodings one character at a time, found by name in
// a registry, and a guess at the encoding of unknown text.
//
// `find` and `get_names` only read the registry and may run on any thread.
// `detect` keeps the text it is fed: one thread at a time.

#include "core/encoding/character_encoding.h"
#include "core/encoding/charset_detector.h"

#include <memory>
#include <string>
#include <vector>

class Character_Encoding_Registry {
public:
    // Registers ASCII, ISO-8859-1, -2, -3, -5, -7, SJIS, EUC-JP, GBK,
    // EUC-KR, Big5, UTF-8, UTF-16LE and UTF-16BE, in that order.
    Character_Encoding_Registry();
    Character_Encoding_Registry(const Character_Encoding_Registry&) = delete;
    Character_Encoding_Registry& operator=(const Character_Encoding_Registry&) = delete;

    // A new, idle encoding whose name is exactly `name` (case counts), owned
    // by the caller; null when there is none.
    Character_Encoding* find(const char* name) const;
    // Appends the registered names, in order.
    void get_names(std::vector<std::string>& out) const;

    // Call with `last` false for every byte of a text (null comes back),
    // then once with `last` true (the byte is ignored): the encoding the
    // text seems to be in, new and owned by the caller; "UTF-8" when the
    // detector cannot tell. The next byte starts a new text.
    Character_Encoding* detect(unsigned char byte, bool last);

private:
    void feed_line();

    std::vector<std::unique_ptr<Character_Encoding>> encodings;
    Charset_Detector detector;
    // The detector is fed a line at a time, its end-of-line bytes included
    // (no byte is left out: UTF-16 text holds 0x0A and 0x0D bytes too),
    // however long the line.
    std::string line;
    // The text's first bytes, for UTF-16's byte-order mark.
    unsigned char text_start[2] = {0, 0};
    size_t text_length = 0;
};

// The process's registry. Created on first use and never destroyed, so
// that threads still converting at exit find it.
Character_Encoding_Registry& character_encoding_registry();
