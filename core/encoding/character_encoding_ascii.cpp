/*
 * Decodes and encodes ASCII one byte per character with no state kept between calls; any byte or
 * code above 0x7F decodes to 0, writes no bytes and fails check_byte.
 */
#include "core/encoding/character_encoding_ascii.h"

#include "core/encoding/word_chars.h"

namespace {

bool is_ascii(int code)
{
    return code >= 0 && code <= 0x7F;
}

} // namespace

Character_Encoding_ASCII::Character_Encoding_ASCII() : Character_Encoding("ASCII") {}

int Character_Encoding_ASCII::to_unicode(int code)
{
    return is_ascii(code) ? code : 0;
}

int Character_Encoding_ASCII::from_unicode(int code_point)
{
    return is_ascii(code_point) ? code_point : 0;
}

int Character_Encoding_ASCII::write_char(int code, char* out)
{
    if (!is_ascii(code))
        return 0;
    out[0] = static_cast<char>(code);
    return 1;
}

int Character_Encoding_ASCII::feed_byte(int byte)
{
    // The mask keeps only the low byte, so -1 is tested as 0xFF and 0x141 as 0x41.
    return to_unicode(byte & 0xFF);
}

bool Character_Encoding_ASCII::is_word_char(unsigned code) const
{
    return is_ascii_word_char(code);
}

bool Character_Encoding_ASCII::check_byte(int byte)
{
    return is_ascii(byte & 0xFF);
}
