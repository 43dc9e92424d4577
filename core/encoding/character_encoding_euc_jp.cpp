/*
 * Decodes EUC-JP a byte at a time through take_byte, a small state machine held in first_byte and
 * second_byte. feed_byte returns the step's code and check_byte whether the byte fitted, and both
 * advance the same state. A finished character is packed as its bytes in order, so A4 A2 gives
 * 0xA4A2.
 */
#include "core/encoding/character_encoding_euc_jp.h"

#include "core/encoding/word_chars.h"

namespace {

constexpr unsigned char SINGLE_SHIFT_2 = 0x8E; // half-width katakana follows
constexpr unsigned char SINGLE_SHIFT_3 = 0x8F; // a JIS X 0212 pair follows

bool is_jis_byte(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

} // namespace

Character_Encoding_EUC_JP::Character_Encoding_EUC_JP() : Legacy_Encoding("EUC-JP", "EUC-JP", 3) {}

void Character_Encoding_EUC_JP::reset()
{
    first_byte = 0;
    second_byte = 0;
}

Byte_Step Character_Encoding_EUC_JP::take_byte(unsigned char byte)
{
    if (!first_byte) {
        if (is_jis_byte(byte) || byte == SINGLE_SHIFT_2 || byte == SINGLE_SHIFT_3) {
            first_byte = byte;
            return {0, true};
        }
        // A lone non-lead byte is accepted if it is ASCII, or if it is 0x80-0xA0 or 0xFF and the
        // converter maps it.
        return {byte, byte < 0x80 || to_unicode(byte) != 0};
    }
    // After 8E the next byte must be A1-DF; after any other lead, including both bytes after 8F,
    // it must be A1-FE.
    const bool in_range = first_byte == SINGLE_SHIFT_2 ? byte >= 0xA1 && byte <= 0xDF
                                                       : is_jis_byte(byte);
    if (!in_range) {
        reset();
        // The partial character is dropped and this byte is taken again from idle, so it may start
        // a new character.
        return {take_byte(byte).code, false};
    }
    if (first_byte == SINGLE_SHIFT_3 && !second_byte) {
        second_byte = byte;
        return {0, true};
    }
    // 8F B0 A1 packs as 0x8F << 16 | 0xB0 << 8 | 0xA1 = 0x8FB0A1.
    int code = first_byte == SINGLE_SHIFT_3 ? SINGLE_SHIFT_3 << 16 | second_byte << 8 | byte
                                            : first_byte << 8 | byte;
    reset();
    return {code, true};
}

int Character_Encoding_EUC_JP::feed_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).code;
}

bool Character_Encoding_EUC_JP::check_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).accepted;
}

bool Character_Encoding_EUC_JP::is_word_char(unsigned code) const
{
    static const Code_Range punctuation[] = {{0xA1A1, 0xA1FE}, {0xA2A1, 0xA2FE}};
    return is_east_asian_word_char(code, punctuation);
}
