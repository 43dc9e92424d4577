/*
 * Decodes UTF-8 a byte at a time. start_sequence reads a lead into value, pending and the allowed
 * range of the next byte, and take_byte folds in each continuation byte until pending reaches
 * zero. Only the first continuation after E0, ED, F0 or F4 has a narrower range, which refuses
 * overlong forms, surrogates and values past U+10FFFF at that byte. Encoding is left to to_utf8.
 */
#include "core/encoding/character_encoding_utf8.h"

#include "core/encoding/word_chars.h"

Character_Encoding_UTF8::Character_Encoding_UTF8() : Character_Encoding("UTF-8") {}

void Character_Encoding_UTF8::reset()
{
    value = 0;
    pending = 0;
}

bool Character_Encoding_UTF8::start_sequence(unsigned char lead)
{
    lowest = 0x80;
    highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        pending = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        pending = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            lowest = 0xA0; // below: overlong
        else if (lead == 0xED)
            highest = 0x9F; // above: surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        pending = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            lowest = 0x90; // below: overlong
        else if (lead == 0xF4)
            highest = 0x8F; // above: beyond U+10FFFF
    } else {
        return false; // a continuation byte, C0 and C1 (overlong), F5-FF
    }
    return true;
}

Byte_Step Character_Encoding_UTF8::take_byte(unsigned char byte)
{
    if (pending) {
        // A byte out of range drops the partial sequence and is taken from idle, so E2 41 yields
        // 0x41 at the second byte, not accepted.
        if (byte < lowest || byte > highest) {
            reset();
            return {take_byte(byte).code, false};
        }
        // E2 82 AC: value 0x2, then 0x2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
        value = value << 6 | (byte & 0x3F);
        // Only the first continuation byte is narrowed, so later ones allow 80-BF again.
        lowest = 0x80;
        highest = 0xBF;
        if (--pending)
            return {0, true};
        return {value, true};
    }
    if (byte < 0x80)
        return {byte, true};
    // A byte that leads nothing gives 0, is not accepted and leaves the state idle.
    return {0, start_sequence(byte)};
}

int Character_Encoding_UTF8::feed_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).code;
}

bool Character_Encoding_UTF8::check_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).accepted;
}

bool Character_Encoding_UTF8::is_word_char(unsigned code) const
{
    return is_unicode_word_char(code);
}
