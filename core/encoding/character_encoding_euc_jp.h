#pragma once
// EUC-JP: ASCII, two-byte JIS X 0208 characters (lead and trail
// 0xA1-0xFE), half-width katakana (0x8E and 0xA1-0xDF) and three-byte JIS X
// 0212 characters (0x8F and two bytes 0xA1-0xFE). A byte outside its range
// breaks the character, which then gives nothing, and counts afresh.

#include "core/encoding/byte_step.h"
#include "core/encoding/legacy_encoding.h"

class Character_Encoding_EUC_JP : public Legacy_Encoding {
public:
    Character_Encoding_EUC_JP();
    Character_Encoding* clone() const override { return new Character_Encoding_EUC_JP; }
    void reset() override;
    int feed_byte(int byte) override;
    // Above 0xFF: everything but rows 1 and 2 of JIS X 0208 (punctuation
    // and symbols).
    bool is_word_char(unsigned code) const override;
    bool check_byte(int byte) override;

private:
    Byte_Step take_byte(unsigned char byte);

    unsigned char first_byte = 0;  // 0 when idle
    unsigned char second_byte = 0; // of a three-byte character
};
