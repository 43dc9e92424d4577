#include "client/youtube_client.h"

#include <cstring>
#include <ctime>
#include <limits>

namespace {

// One "%d" of scanf: leading blanks, a sign, digits. False when there is no
// digit or the number does not fit an int.
bool read_number(const char*& text, int& value)
{
    while (*text && std::strchr(" \t\n\v\f\r", *text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return false;
    long long number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + (*text - '0');
        if (number > std::numeric_limits<int>::max() + 1LL)
            return false;
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

bool read_field(const char*& text, char separator, int& value)
{
    if (separator) {
        if (*text != separator)
            return false;
        ++text;
    }
    return read_number(text, value);
}

} // namespace

int32_t YouTube_Client::parse_time(const char* text)
{
    int year, month, day, hour, minute, second;
    if (!read_field(text, 0, year) || !read_field(text, '-', month)
        || !read_field(text, '-', day) || !read_field(text, 'T', hour)
        || !read_field(text, ':', minute) || !read_field(text, ':', second))
        return 0;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    struct tm broken_down = {};
    broken_down.tm_year = year - 1900;
    broken_down.tm_mon = month - 1;
    broken_down.tm_mday = day;
    broken_down.tm_hour = hour;
    broken_down.tm_min = minute;
    broken_down.tm_sec = second;
    broken_down.tm_isdst = 0;
    time_t seconds = mktime(&broken_down);
    // The field is 32 bits wide: a time beyond it is as unknown as one the
    // conversion cannot represent.
    if (seconds < std::numeric_limits<int32_t>::min()
        || seconds > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(seconds);
}
