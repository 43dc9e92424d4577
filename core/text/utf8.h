#pragma once
// core/text: text helpers. UTF-8, the quoted-printable codec, number
// formats, digests and XML error texts.
//
// UTF-8 helpers for text kept in standard strings.

#include <cstddef>
#include <string>

// Length of the character that starts at `pos`: 1 to 4 for a well-formed
// sequence, 1 for a byte that starts none (so callers always move on).
size_t utf8_sequence_length(const std::string& text, size_t pos);

// The longest prefix of `text` (of `length` bytes) that is at most
// `max_bytes` long and ends on a character boundary.
size_t utf8_prefix_length(const char* text, size_t length, size_t max_bytes);

// How much of a `length`-byte piece to append to a text of `used` bytes
// that may hold `capacity`: what does not fit is cut on a character
// boundary, and once a piece was cut (`was_cut` set) every later piece is
// dropped, since it would not follow on from the cut text.
size_t bounded_piece_length(const char* piece, size_t length, size_t used, size_t capacity,
                            bool& was_cut);

// `text` cut to at most `max_bytes`, on a character boundary.
std::string utf8_cut(const std::string& text, size_t max_bytes);

// True when `text` is well-formed UTF-8.
bool utf8_is_valid(const std::string& text);

// `text` with every byte that is not part of a well-formed sequence
// replaced by U+FFFD.
std::string utf8_sanitize(const std::string& text);
