#include "core/encoding/char_converter.h"

namespace {

const iconv_t NO_HANDLE = reinterpret_cast<iconv_t>(-1);
// Code points cross the handles as 4 little-endian bytes, without a
// byte-order mark.
const char* const CODE_POINTS = "UTF-32LE";

// Converts all of `in` into `out` in one call and leaves the handle in its
// initial state. The number of bytes written, or -1.
int convert(iconv_t handle, const unsigned char* in, size_t in_length, unsigned char* out,
            size_t room)
{
    char* in_cursor = const_cast<char*>(reinterpret_cast<const char*>(in));
    char* out_cursor = reinterpret_cast<char*>(out);
    size_t in_left = in_length;
    size_t out_left = room;
    size_t result = iconv(handle, &in_cursor, &in_left, &out_cursor, &out_left);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<size_t>(-1) || in_left != 0)
        return -1;
    return static_cast<int>(room - out_left);
}

} // namespace

Char_Converter::Char_Converter(const char* charset)
    : charset(charset), decoder(NO_HANDLE), encoder(NO_HANDLE)
{
}

Char_Converter::~Char_Converter()
{
    if (decoder != NO_HANDLE)
        iconv_close(decoder);
    if (encoder != NO_HANDLE)
        iconv_close(encoder);
}

iconv_t Char_Converter::open_once(iconv_t& handle, bool& tried, const char* to, const char* from)
{
    if (!tried) {
        tried = true;
        handle = iconv_open(to, from);
    }
    return handle;
}

int Char_Converter::decode(const unsigned char* bytes, size_t length)
{
    iconv_t handle = open_once(decoder, decoder_tried, CODE_POINTS, charset);
    if (handle == NO_HANDLE || length == 0)
        return -1;
    // Room for two code points, so that bytes holding more than one
    // character are told apart from one character.
    unsigned char units[8];
    if (convert(handle, bytes, length, units, sizeof units) != 4)
        return -1;
    return static_cast<int>(units[0] | units[1] << 8 | units[2] << 16 |
                            static_cast<unsigned>(units[3]) << 24);
}

int Char_Converter::encode(int code_point, unsigned char* out, size_t room)
{
    iconv_t handle = open_once(encoder, encoder_tried, charset, CODE_POINTS);
    if (handle == NO_HANDLE || code_point < 0)
        return -1;
    const unsigned c = static_cast<unsigned>(code_point);
    const unsigned char unit[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                   static_cast<unsigned char>(c >> 16),
                                   static_cast<unsigned char>(c >> 24)};
    int written = convert(handle, unit, sizeof unit, out, room);
    return written > 0 ? written : -1;
}
