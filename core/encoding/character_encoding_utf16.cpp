/*
 * Decodes UTF-16 in two stages: take_byte pairs bytes into a 16-bit unit in the configured byte
 * order, and take_unit joins a high and a low surrogate into one code point. first_byte and
 * high_surrogate carry state between calls, and reset clears both. Encoding goes the other way
 * through write_unit, writing one unit or a surrogate pair.
 */
#include "core/encoding/character_encoding_utf16.h"

#include "core/encoding/word_chars.h"

namespace {

bool is_high_surrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

UTF16_Encoding::UTF16_Encoding(const char* name, bool big_endian)
    : Character_Encoding(name), big_endian(big_endian)
{
}

void UTF16_Encoding::reset()
{
    first_byte = -1;
    high_surrogate = 0;
}

Byte_Step UTF16_Encoding::take_unit(int unit)
{
    if (high_surrogate) {
        const int high = high_surrogate;
        high_surrogate = 0;
        if (is_low_surrogate(unit))
            return {0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), true};
        // The waiting high surrogate is dropped and this unit is taken afresh, so a second high
        // surrogate starts a new pair.
        return {take_unit(unit).code, false};
    }
    if (is_high_surrogate(unit)) {
        high_surrogate = unit;
        return {0, true};
    }
    if (is_low_surrogate(unit))
        return {0, false};
    return {unit, true};
}

Byte_Step UTF16_Encoding::take_byte(unsigned char byte)
{
    if (first_byte < 0) {
        first_byte = byte;
        return {0, true};
    }
    // Little-endian bytes 41 00 and big-endian bytes 00 41 both give 0x0041.
    const int unit = big_endian ? first_byte << 8 | byte : byte << 8 | first_byte;
    first_byte = -1;
    return take_unit(unit);
}

int UTF16_Encoding::feed_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).code;
}

bool UTF16_Encoding::check_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).accepted;
}

void UTF16_Encoding::write_unit(int unit, char* out) const
{
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out[0] = big_endian ? high : low;
    out[1] = big_endian ? low : high;
}

int UTF16_Encoding::write_char(int code, char* out)
{
    // A surrogate value written alone would decode as a broken pair, so it is refused.
    if (code < 0 || code > 0x10FFFF || is_high_surrogate(code) || is_low_surrogate(code))
        return 0;
    if (code <= 0xFFFF) {
        write_unit(code, out);
        return 2;
    }
    // U+1F600 has offset 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 =
    // 0xDE00.
    const int offset = code - 0x10000;
    write_unit(0xD800 + (offset >> 10), out);
    write_unit(0xDC00 + (offset & 0x3FF), out + 2);
    return 4;
}

bool UTF16_Encoding::is_word_char(unsigned code) const
{
    return is_unicode_word_char(code);
}
