#pragma once
// UTF-16 in either byte order: packed codes are code points. Two bytes make
// a code unit, and a high surrogate waits for its low one; a unit that
// breaks a pair gives nothing for the pair and counts afresh, and a lone
// low surrogate gives nothing.

#include "core/encoding/byte_step.h"
#include "core/encoding/character_encoding.h"

class UTF16_Encoding : public Character_Encoding {
public:
    void reset() override;
    int to_unicode(int code) override { return code; }
    int from_unicode(int code_point) override { return code_point; }
    // 2 bytes, or 4 (a surrogate pair) above U+FFFF; nothing for a
    // surrogate or a value above U+10FFFF.
    int write_char(int code, char* out) override;
    int feed_byte(int byte) override;
    bool is_word_char(unsigned code) const override;
    bool check_byte(int byte) override;

protected:
    UTF16_Encoding(const char* name, bool big_endian);

private:
    Byte_Step take_byte(unsigned char byte);
    Byte_Step take_unit(int unit);
    void write_unit(int unit, char* out) const;

    const bool big_endian;
    int first_byte = -1;     // of a unit, -1 when none is held
    int high_surrogate = 0;  // waiting for its low one, 0 when none
};

class Character_Encoding_UTF16LE : public UTF16_Encoding {
public:
    Character_Encoding_UTF16LE() : UTF16_Encoding("UTF-16LE", false) {}
    Character_Encoding* clone() const override { return new Character_Encoding_UTF16LE; }
};

class Character_Encoding_UTF16BE : public UTF16_Encoding {
public:
    Character_Encoding_UTF16BE() : UTF16_Encoding("UTF-16BE", true) {}
    Character_Encoding* clone() const override { return new Character_Encoding_UTF16BE; }
};
