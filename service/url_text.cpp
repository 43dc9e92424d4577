/*
 * Percent-decoding, percent-escaping and query parsing for targets and form bodies. split_target
 * uses parse_query, which uses percent_decode, and the result is a map in which a repeated key
 * keeps its first value.
 */
#include "service/url_text.h"

#include "core/text/hex.h"

namespace {

bool is_unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

std::string percent_decode(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two hex digits must follow the "%": "%4" or "%zz" copy the "%" through, while "%41"
        // becomes "A" and skips both digits.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit_value(text[i + 1]) >= 0 &&
            hex_digit_value(text[i + 2]) >= 0) {
            result += static_cast<char>(hex_digit_value(text[i + 1]) * 16 + hex_digit_value(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string percent_escape(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : text) {
        if (is_unreserved(c)) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            // High nibble then low: a space (0x20) becomes "%20", and a plus becomes "%2B".
            result += digits[c >> 4];
            result += digits[c & 15];
        }
    }
    return result;
}

Query parse_query(const std::string& text)
{
    Query query;
    size_t start = 0;
    // Using <= runs once more after a trailing "&" or on empty text; that yields an empty pair
    // whose empty key is dropped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        std::string pair = text.substr(start, end - start);
        size_t equals = pair.find('=');
        // The key and value are split at the first "=" before decoding, so an escaped %3D stays
        // inside them; "a=1&a=2&b" gives a=1 and b empty.
        std::string key = percent_decode(pair.substr(0, equals));
        std::string value = equals == std::string::npos ? std::string()
                                                        : percent_decode(pair.substr(equals + 1));
        if (!key.empty())
            query.emplace(key, value); // keeps the first value of a key
        start = end + 1;
    }
    return query;
}

std::string query_value(const Query& query, const std::string& key, const std::string& fallback)
{
    auto found = query.find(key);
    return found == query.end() ? fallback : found->second;
}

void split_target(const std::string& target, std::string& path, Query& query)
{
    size_t question = target.find('?');
    path = percent_decode(target.substr(0, question));
    query = question == std::string::npos ? Query() : parse_query(target.substr(question + 1));
}
