#pragma once
// ASCII: one byte per character, 0x00-0x7F. Bytes and codes above 0x7F are
// not ASCII: they decode to 0 and are not written.

#include "core/encoding/character_encoding.h"

class Character_Encoding_ASCII : public Character_Encoding {
public:
    Character_Encoding_ASCII();
    Character_Encoding* clone() const override { return new Character_Encoding_ASCII; }
    void reset() override {}
    int to_unicode(int code) override;
    int from_unicode(int code_point) override;
    int write_char(int code, char* out) override;
    int feed_byte(int byte) override;
    bool is_word_char(unsigned code) const override;
    bool check_byte(int byte) override;
};
