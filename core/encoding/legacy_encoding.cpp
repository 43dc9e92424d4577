/*
 * Links packed codes to Unicode through a converter named at construction, for encodings of one to
 * max_bytes bytes. A packed code is its bytes in order, most significant first. code_bytes unpacks
 * it for decoding and writing, and from_unicode packs the converter's output the same way. ASCII
 * bypasses the converter in both directions.
 */
#include "core/encoding/legacy_encoding.h"

Legacy_Encoding::Legacy_Encoding(const char* name, const char* charset, int max_bytes)
    : Character_Encoding(name), converter(charset), max_bytes(max_bytes)
{
}

int Legacy_Encoding::code_bytes(int code, unsigned char* out) const
{
    if (code < 0)
        return 0;
    const unsigned c = static_cast<unsigned>(code);
    // Uses the fewest bytes that hold the value: 0xA4A2 takes 2 and 0x8FB0A1 takes 3, which is
    // refused when max_bytes is 2.
    const int length = c <= 0xFF ? 1 : c <= 0xFFFF ? 2 : c <= 0xFFFFFF ? 3 : 4;
    if (length > max_bytes)
        return 0;
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(c >> (8 * (length - 1 - i)));
    return length;
}

int Legacy_Encoding::to_unicode(int code)
{
    if (code >= 0 && code <= 0x7F)
        return code;
    unsigned char bytes[CHARACTER_ENCODING_MAX_BYTES];
    int length = code_bytes(code, bytes);
    if (length == 0)
        return 0;
    int code_point = converter.decode(bytes, length);
    // A negative converter result means no mapping, which decodes to 0.
    return code_point < 0 ? 0 : code_point;
}

int Legacy_Encoding::from_unicode(int code_point)
{
    if (code_point >= 0 && code_point <= 0x7F)
        return code_point;
    unsigned char bytes[CHARACTER_ENCODING_MAX_BYTES];
    int length = converter.encode(code_point, bytes, max_bytes);
    if (length < 0)
        return 0;
    int code = 0;
    for (int i = 0; i < length; ++i)
        code = code << 8 | bytes[i];
    return code;
}

int Legacy_Encoding::write_char(int code, char* out)
{
    unsigned char bytes[CHARACTER_ENCODING_MAX_BYTES];
    // A negative code, or one longer than max_bytes, gives length 0, so nothing is written.
    int length = code_bytes(code, bytes);
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<char>(bytes[i]);
    return length;
}
