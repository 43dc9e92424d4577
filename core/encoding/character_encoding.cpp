/*
 * Holds the encoding's name and the one routine shared by every encoding. to_utf8 maps a packed
 * code through the subclass's to_unicode and writes the result with write_utf8.
 */
#include "core/encoding/character_encoding.h"

Character_Encoding::Character_Encoding(const char* name) : name(name) {}

int Character_Encoding::to_utf8(int code, char* out)
{
    const int code_point = to_unicode(code);
    // An unmapped code has no character: writing U+0000 for it would end
    // the text it is written into.
    if (code_point == 0 && code != 0)
        return 0;
    return write_utf8(code_point, out);
}

int write_utf8(int code_point, char* out)
{
    const unsigned c = static_cast<unsigned>(code_point);
    if (code_point < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    if (c <= 0x7F) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    // Trailing bytes take six bits each from the right. For example, U+20AC has length 3 and gives
    // the bytes E2 82 AC.
    int length = c <= 0x7FF ? 2 : c <= 0xFFFF ? 3 : 4;
    static const unsigned char lead_marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    unsigned rest = c;
    for (int i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (rest & 0x3F));
        rest >>= 6;
    }
    out[0] = static_cast<char>(lead_marks[length] | rest);
    return length;
}
