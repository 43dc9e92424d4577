#pragma once
// The East Asian encodings whose characters are one byte or a lead byte
// and a trail byte (SJIS, GBK, EUC-KR, Big5). A byte that is not a lead is
// a one-byte code. A lead waits for its trail; a byte outside the trail
// ranges breaks the pair, which then gives nothing, and that byte counts
// afresh. So does a trail below 0x80 whose pair the converter cannot map:
// an ASCII byte after a stray lead is never lost.

#include "core/encoding/byte_step.h"
#include "core/encoding/code_ranges.h"
#include "core/encoding/legacy_encoding.h"

struct Double_Byte_Layout {
    const char* name;    // the registered name
    const char* charset; // the converter's
    Code_Ranges leads;
    Code_Ranges trails;
    Code_Ranges punctuation; // two-byte codes that are not word characters
};

class Double_Byte_Encoding : public Legacy_Encoding {
public:
    void reset() override;
    int feed_byte(int byte) override;
    bool is_word_char(unsigned code) const override;
    bool check_byte(int byte) override;

protected:
    explicit Double_Byte_Encoding(const Double_Byte_Layout& layout);

private:
    Byte_Step take_byte(unsigned char byte);

    const Double_Byte_Layout& layout;
    unsigned char first_byte = 0; // the lead held, 0 when idle
};

class Character_Encoding_SJIS : public Double_Byte_Encoding {
public:
    Character_Encoding_SJIS();
    Character_Encoding* clone() const override { return new Character_Encoding_SJIS; }
};

class Character_Encoding_GBK : public Double_Byte_Encoding {
public:
    Character_Encoding_GBK();
    Character_Encoding* clone() const override { return new Character_Encoding_GBK; }
};

class Character_Encoding_EUC_KR : public Double_Byte_Encoding {
public:
    Character_Encoding_EUC_KR();
    Character_Encoding* clone() const override { return new Character_Encoding_EUC_KR; }
};

class Character_Encoding_Big5 : public Double_Byte_Encoding {
public:
    Character_Encoding_Big5();
    Character_Encoding* clone() const override { return new Character_Encoding_Big5; }
};
