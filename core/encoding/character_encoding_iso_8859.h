#pragma once
// The ISO-8859 encodings: one byte per character, each byte a complete
// code, mapped above 0x7F by the converter of the same name.

#include "core/encoding/code_ranges.h"
#include "core/encoding/legacy_encoding.h"

class ISO_8859_Encoding : public Legacy_Encoding {
public:
    void reset() override {}
    int feed_byte(int byte) override;
    // The ASCII rule up to 0x7F; 0x80-0xFF are word characters but the
    // member's punctuation and symbols; codes above 0xFF count as words.
    bool is_word_char(unsigned code) const override;
    // False for the control bytes 0x7F-0x9F.
    bool check_byte(int byte) override;

protected:
    // `name` is also the converter's; `non_word` lists the bytes 0x80-0xFF
    // that are not word characters.
    ISO_8859_Encoding(const char* name, const Code_Ranges& non_word);

private:
    const Code_Ranges& non_word;
};

class Character_Encoding_ISO_8859_1 : public ISO_8859_Encoding {
public:
    Character_Encoding_ISO_8859_1();
    Character_Encoding* clone() const override { return new Character_Encoding_ISO_8859_1; }
};

class Character_Encoding_ISO_8859_2 : public ISO_8859_Encoding {
public:
    Character_Encoding_ISO_8859_2();
    Character_Encoding* clone() const override { return new Character_Encoding_ISO_8859_2; }
};

class Character_Encoding_ISO_8859_3 : public ISO_8859_Encoding {
public:
    Character_Encoding_ISO_8859_3();
    Character_Encoding* clone() const override { return new Character_Encoding_ISO_8859_3; }
};

class Character_Encoding_ISO_8859_5 : public ISO_8859_Encoding {
public:
    Character_Encoding_ISO_8859_5();
    Character_Encoding* clone() const override { return new Character_Encoding_ISO_8859_5; }
};

class Character_Encoding_ISO_8859_7 : public ISO_8859_Encoding {
public:
    Character_Encoding_ISO_8859_7();
    Character_Encoding* clone() const override { return new Character_Encoding_ISO_8859_7; }
};
