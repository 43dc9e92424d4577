#pragma once
// One character at a time between a legacy charset and Unicode, over the C
// library's iconv. An iconv handle converts one way only, so each converter
// opens two, lazily on first use, and closes them when destroyed. Not
// shared between threads: every encoding object has its own.

#include <cstddef>
#include <iconv.h>

class Char_Converter {
public:
    // `charset` is an iconv name ("CP932", "ISO-8859-7"); it must outlive
    // the converter.
    explicit Char_Converter(const char* charset);
    ~Char_Converter();
    Char_Converter(const Char_Converter&) = delete;
    Char_Converter& operator=(const Char_Converter&) = delete;

    // The code point of the one character that is exactly `bytes`, or -1.
    int decode(const unsigned char* bytes, size_t length);
    // Writes the bytes of `code_point` (at most `room`) and returns their
    // number, or -1 when the charset has no such character or it needs
    // more room.
    int encode(int code_point, unsigned char* out, size_t room);

private:
    // The handle from `from` to `to`, opened on first use; (iconv_t)-1 when
    // the C library has no such conversion.
    iconv_t open_once(iconv_t& handle, bool& tried, const char* to, const char* from);

    const char* charset;
    iconv_t decoder;
    iconv_t encoder;
    bool decoder_tried = false;
    bool encoder_tried = false;
};
