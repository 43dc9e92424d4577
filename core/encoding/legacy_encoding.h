#pragma once
// The encodings whose characters above 0x7F are mapped by a charset
// converter (the ISO-8859 members and the East Asian ones). Codes up to
// 0x7F are ASCII. A packed code is written as its bytes, most significant
// first: one byte up to 0xFF (the GBK euro 0x80 is one byte), two up to
// 0xFFFF, three above; a code longer than the encoding's longest character
// is not a code of it.

#include "core/encoding/char_converter.h"
#include "core/encoding/character_encoding.h"

class Legacy_Encoding : public Character_Encoding {
public:
    int to_unicode(int code) override;
    int from_unicode(int code_point) override;
    int write_char(int code, char* out) override;

protected:
    // `charset` is the converter's name; `max_bytes` the longest character.
    Legacy_Encoding(const char* name, const char* charset, int max_bytes);

private:
    // The bytes of a packed code and their number; 0 when it is none.
    int code_bytes(int code, unsigned char* out) const;

    Char_Converter converter;
    const int max_bytes;
};
