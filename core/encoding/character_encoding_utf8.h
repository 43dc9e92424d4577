#pragma once
// UTF-8: packed codes are code points. Only well-formed sequences decode:
// an overlong form, a surrogate or a value above U+10FFFF is refused at the
// first byte that makes it so, and a byte that breaks a sequence counts
// afresh (C3 41 gives 0, then 0x41).

#include "core/encoding/byte_step.h"
#include "core/encoding/character_encoding.h"

class Character_Encoding_UTF8 : public Character_Encoding {
public:
    Character_Encoding_UTF8();
    Character_Encoding* clone() const override { return new Character_Encoding_UTF8; }
    void reset() override;
    int to_unicode(int code) override { return code; }
    int from_unicode(int code_point) override { return code_point; }
    int write_char(int code, char* out) override { return to_utf8(code, out); }
    int feed_byte(int byte) override;
    bool is_word_char(unsigned code) const override;
    bool check_byte(int byte) override;

private:
    // Starts a sequence at a lead byte: false for a byte that leads none.
    bool start_sequence(unsigned char lead);
    Byte_Step take_byte(unsigned char byte);

    int value = 0;              // the code point so far
    unsigned char pending = 0;  // continuation bytes still expected, 0 to 3
    unsigned char lowest = 0;   // the range of the next continuation byte,
    unsigned char highest = 0;  // narrower than 80-BF after E0, ED, F0, F4
};
