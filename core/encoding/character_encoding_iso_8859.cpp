/*
 * Five ISO-8859 members share one stateless decoder and differ only in their name and their list
 * of non-word bytes above 0x7F. The name serves as both the registered name and the converter's
 * charset, with one byte per code. A fed byte is its own code, and the mapping to Unicode is left
 * to the inherited conversion.
 */
#include "core/encoding/character_encoding_iso_8859.h"

#include "core/encoding/word_chars.h"

namespace {

// Ranges are inclusive, so {0xD7, 0xD7} is the single byte 0xD7.
constexpr Code_Range LATIN_1_NON_WORD[] = {{0x80, 0xBF}, {0xD7, 0xD7}, {0xF7, 0xF7}};
// This object points at the array above, and both have static storage, so the reference an
// encoding keeps to it stays valid.
constexpr Code_Ranges LATIN_1(LATIN_1_NON_WORD);

constexpr Code_Range LATIN_2_NON_WORD[] = {
    {0x80, 0xA0}, {0xA2, 0xA2}, {0xA4, 0xA4}, {0xA7, 0xA8}, {0xAD, 0xAD}, {0xB0, 0xB0},
    {0xB2, 0xB2}, {0xB4, 0xB4}, {0xB7, 0xB8}, {0xBD, 0xBD}, {0xD7, 0xD7}, {0xF7, 0xF7},
    {0xFF, 0xFF}};
constexpr Code_Ranges LATIN_2(LATIN_2_NON_WORD);

constexpr Code_Range LATIN_3_NON_WORD[] = {{0x80, 0xA0}, {0xA5, 0xA5}, {0xAD, 0xAE},
                                           {0xBE, 0xBE}, {0xC3, 0xC3}, {0xD0, 0xD0},
                                           {0xE3, 0xE3}, {0xF0, 0xF0}};
constexpr Code_Ranges LATIN_3(LATIN_3_NON_WORD);

constexpr Code_Range CYRILLIC_NON_WORD[] = {{0x80, 0xA0}, {0xAD, 0xAD}};
constexpr Code_Ranges CYRILLIC(CYRILLIC_NON_WORD);

constexpr Code_Range GREEK_NON_WORD[] = {{0x80, 0xA0}, {0xAD, 0xAE}, {0xB2, 0xB2}, {0xFF, 0xFF}};
constexpr Code_Ranges GREEK(GREEK_NON_WORD);

} // namespace

ISO_8859_Encoding::ISO_8859_Encoding(const char* name, const Code_Ranges& non_word)
    : Legacy_Encoding(name, name, 1), non_word(non_word)
{
}

int ISO_8859_Encoding::feed_byte(int byte)
{
    return byte & 0xFF;
}

bool ISO_8859_Encoding::is_word_char(unsigned code) const
{
    if (code <= 0x7F)
        return is_ascii_word_char(code);
    // In ISO-8859-1, 0xE9 is in no listed range and is a word character, while 0xD7 is listed and
    // is not.
    return code > 0xFF || !non_word.contain(code);
}

bool ISO_8859_Encoding::check_byte(int byte)
{
    const int b = byte & 0xFF;
    // 0x7E and 0xA0 pass; 0x7F through 0x9F fail.
    return b < 0x7F || b > 0x9F;
}

Character_Encoding_ISO_8859_1::Character_Encoding_ISO_8859_1()
    : ISO_8859_Encoding("ISO-8859-1", LATIN_1)
{
}

Character_Encoding_ISO_8859_2::Character_Encoding_ISO_8859_2()
    : ISO_8859_Encoding("ISO-8859-2", LATIN_2)
{
}

Character_Encoding_ISO_8859_3::Character_Encoding_ISO_8859_3()
    : ISO_8859_Encoding("ISO-8859-3", LATIN_3)
{
}

Character_Encoding_ISO_8859_5::Character_Encoding_ISO_8859_5()
    : ISO_8859_Encoding("ISO-8859-5", CYRILLIC)
{
}

Character_Encoding_ISO_8859_7::Character_Encoding_ISO_8859_7()
    : ISO_8859_Encoding("ISO-8859-7", GREEK)
{
}
