#include "core/config/config_value_encoding.h"

#include "core/config/ide_config_variables.h"
#include "core/text/text_codec.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <vector>

namespace {

std::string encoded_prefix(const std::string& value, size_t length)
{
    char encoded[CONFIG_TEXT_MAX + 1];
    int capacity = CONFIG_TEXT_MAX;
    Text_Codec().encode_quoted_printable(encoded, capacity, value.data(), static_cast<int>(length));
    return std::string(encoded, static_cast<size_t>(capacity));
}

// Input bytes behind an encoded text: an escape stands for one byte.
size_t source_length(const std::string& encoded)
{
    return encoded.size() - 2 * static_cast<size_t>(std::count(encoded.begin(), encoded.end(), '='));
}

// `value` without a multi-byte character that its end cuts short: a lead
// byte among the last three whose character needs more bytes than follow.
std::string without_cut_character(const std::string& value)
{
    for (size_t back = 1; back <= 3 && back <= value.size(); ++back) {
        const auto byte = static_cast<unsigned char>(value[value.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? value.substr(0, value.size() - back) : value;
    }
    return value;
}

void append_escaped(std::string& out, char c)
{
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    default: out += c; break;
    }
}

} // namespace

std::string encoded_config_value(const std::string& value)
{
    // No more than CONFIG_TEXT_MAX bytes of the value can fit.
    const size_t considered = std::min(value.size(), static_cast<size_t>(CONFIG_TEXT_MAX));
    std::string encoded = encoded_prefix(value, considered);
    const size_t kept = source_length(encoded);
    if (kept == value.size())
        return encoded;
    const size_t whole = utf8_prefix_length(value.data(), value.size(), kept);
    return whole == kept ? encoded : encoded_prefix(value, whole);
}

std::string decoded_config_value(const std::string& text, bool text_was_cut)
{
    // The decoded text is never longer than the encoded one.
    std::vector<char> decoded(text.size() + 1);
    int capacity = static_cast<int>(text.size());
    Text_Codec().decode_quoted_printable(decoded.data(), text.c_str(), capacity);
    std::string value(decoded.data(), static_cast<size_t>(capacity));
    return text_was_cut ? without_cut_character(value) : value;
}

std::string xml_escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        append_escaped(out, c);
    return out;
}

std::string xml_escaped_name(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // A parser turns a raw tab or line break in an attribute into a
        // blank: only a character reference brings it back.
        switch (c) {
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: append_escaped(out, c); break;
        }
    }
    return out;
}
