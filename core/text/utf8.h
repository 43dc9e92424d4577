#pragma once
// UTF-8 helpers for text kept in standard strings.

#include <cstddef>
#include <string>

// Length of the character that starts at `pos`: 1 to 4 for a well-formed
// sequence, 1 for a byte that starts none (so callers always move on).
size_t utf8_sequence_length(const std::string& text, size_t pos);

// The longest prefix of `text` (of `length` bytes) that is at most
// `max_bytes` long and ends on a character boundary.
size_t utf8_prefix_length(const char* text, size_t length, size_t max_bytes);

// `text` cut to at most `max_bytes`, on a character boundary.
std::string utf8_cut(const std::string& text, size_t max_bytes);

// True when `text` is well-formed UTF-8.
bool utf8_is_valid(const std::string& text);

// `text` with every byte that is not part of a well-formed sequence
// replaced by U+FFFD.
std::string utf8_sanitize(const std::string& text);
