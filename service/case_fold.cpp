/*
 * Lowercases UTF-8 text one sequence at a time. ASCII capitals are shifted by 32 in place.
 * Two-byte sequences are decoded, mapped through fold_code_point and re-encoded. Longer sequences
 * are copied unchanged.
 */
#include "service/case_fold.h"

#include "core/text/utf8.h"

namespace {

char32_t fold_code_point(char32_t c)
{
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) ||   // Latin-1 capitals
        (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || // Greek
        (c >= 0x410 && c <= 0x42F))                 // Cyrillic
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) // Cyrillic capitals with marks
        return c + 0x50;
    // Greek capitals with tonos.
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A: capitals and small letters alternate.
    bool even_capital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    bool odd_capital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((even_capital && c % 2 == 0) || (odd_capital && c % 2 == 1))
        return c + 1;
    return c;
}

} // namespace

std::string fold_case(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = utf8_sequence_length(text, pos);
        unsigned char first = static_cast<unsigned char>(text[pos]);
        if (length == 1 && first >= 'A' && first <= 'Z') {
            result += static_cast<char>(first + 32);
        } else if (length == 2) {
            // Every letter folded here, and its small letter, takes two bytes.
            char32_t c = ((first & 0x1F) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F);
            char32_t folded = fold_code_point(c);
            // Every folded result stays below 0x800, so two bytes still encode it. 'Ä' (C3 84)
            // decodes to 0xC4, folds to 0xE4 and is written as C3 A4.
            result += static_cast<char>(0xC0 | (folded >> 6));
            result += static_cast<char>(0x80 | (folded & 0x3F));
        } else {
            result.append(text, pos, length);
        }
        pos += length;
    }
    return result;
}
