/*
 * Percent-escapes and unescapes URL parts. append_escaped writes each reserved byte as "%" and two
 * upper-case hex digits. escape runs append_escaped into a new string and swaps that in, and
 * unescape decodes escapes into a new string in the same way.
 */
#include "core/url/url.h"

#include "core/text/hex.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_reserved(unsigned char byte, const char* also_escaped)
{
    if (byte >= 0x80)
        return true;
    // This test is needed because std::strchr also finds the terminating NUL, so without it a zero
    // byte would count as reserved.
    if (byte == 0)
        return false;
    return std::strchr(" \"<>#%{}|\\^~[]`;/?:@=&", byte) != nullptr
        || std::strchr(also_escaped, byte) != nullptr;
}

} // namespace

void URL::append_escaped(std::string& out, const std::string& text, const char* also_escaped)
{
    static const char digits[] = "0123456789ABCDEF";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Example: a space, byte 0x20, becomes "%20", and a byte 0xC3 becomes "%C3".
        if (is_reserved(byte, also_escaped)) {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        } else {
            out += c;
        }
    }
}

void URL::escape(std::string& text, const char* also_escaped)
{
    std::string escaped;
    escaped.reserve(text.size());
    append_escaped(escaped, text, also_escaped);
    text.swap(escaped);
}

void URL::unescape(std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        // An escape cut off by the end of the text is kept as written.
        if (text[pos] == '%' && pos + 2 < text.size()) {
            // A character that is not a hexadecimal digit counts as 0.
            char byte = static_cast<char>(std::max(hex_digit_value(text[pos + 1]), 0) * 16 +
                                          std::max(hex_digit_value(text[pos + 2]), 0));
            // A decoded zero byte is not kept, but all three characters of its escape are still
            // consumed.
            if (byte != 0)
                decoded += byte;
            pos += 3;
        } else {
            decoded += text[pos];
            ++pos;
        }
    }
    text.swap(decoded);
}
