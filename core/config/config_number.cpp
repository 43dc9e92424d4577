#include "core/config/config_number.h"

#include <climits>
#include <cstdlib>

int parse_config_int(const std::string& text)
{
    // strtoll already clamps to its own range; clamp again to int's.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
