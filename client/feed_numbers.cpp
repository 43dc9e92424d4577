#include "client/feed_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* skip_blanks(const char* text)
{
    while (*text && std::strchr(" \t\n\v\f\r", *text))
        ++text;
    return text;
}

int32_t held_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

int32_t read_feed_integer(const char* text)
{
    text = skip_blanks(text);
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Beyond the 32-bit range the value stops growing: it is held anyway.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= std::numeric_limits<int32_t>::max())
            value = value * 10 + (*text - '0');
    }
    if (negative)
        value = -value;
    return held_to_int32(static_cast<double>(value));
}

int32_t read_feed_rating(const char* text)
{
    text = skip_blanks(text);
    // from_chars takes a "-" but no "+".
    if (text[0] == '+' && text[1] != '-')
        ++text;
    double average = 0;
    // from_chars reads "." as the decimal point whatever the locale; a
    // number too large or too small for a double counts as none.
    if (std::from_chars(text, text + std::strlen(text), average).ec != std::errc())
        return 0;
    if (!(std::fabs(average) <= std::numeric_limits<float>::max()))
        return held_to_int32(average);
    return held_to_int32(static_cast<double>(static_cast<float>(average)) * 100.0);
}
