/*
 * Decides which codes count as word characters: an ASCII rule, widened by range exclusions for
 * code points and for East Asian packed codes.
 */
#include "core/encoding/word_chars.h"

bool is_ascii_word_char(unsigned code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= '0' && code <= '9') || code == '_';
}

bool is_unicode_word_char(unsigned code)
{
    static const Code_Range punctuation[] = {{0x2000, 0x26FF}, {0x3000, 0x301F}};
    // 0x7F itself falls through to the range test and counts as a word character.
    if (code <= 0x7E)
        return is_ascii_word_char(code);
    return !Code_Ranges(punctuation).contain(code);
}

bool is_east_asian_word_char(unsigned code, const Code_Ranges& punctuation)
{
    if (code <= 0xFF)
        return is_ascii_word_char(code);
    return !punctuation.contain(code);
}
