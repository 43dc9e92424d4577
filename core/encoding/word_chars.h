#pragma once
// What counts as part of a word, shared by the encodings.

#include "core/encoding/code_ranges.h"

// Letters A-Z and a-z, digits and "_".
bool is_ascii_word_char(unsigned code);

// For code points: the ASCII rule up to 0x7E; from 0x7F on everything but
// general punctuation and symbols (0x2000-0x26FF) and CJK punctuation
// (0x3000-0x301F).
bool is_unicode_word_char(unsigned code);

// For the packed codes of the East Asian encodings: the ASCII rule up to
// 0xFF (so one-byte characters such as half-width katakana are not word
// characters); above, everything but the given punctuation.
bool is_east_asian_word_char(unsigned code, const Code_Ranges& punctuation);
