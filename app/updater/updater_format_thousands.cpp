#include "app/updater/updater_format_thousands.h"

#include <cinttypes>
#include <cstdio>

// Groups from the highest down; a group below the leading one keeps its
// zeros ("1,000,567"). A negative count has nothing to show.
std::string updater_format_thousands(int64_t value)
{
    std::string text;
    if (value <= 0)
        return text;
    int64_t divisor = 1;
    while (value / divisor >= 1000)
        divisor *= 1000;
    for (; divisor > 0; divisor /= 1000) {
        const int64_t group = value / divisor % 1000;
        char digits[8];
        std::snprintf(digits, sizeof digits, text.empty() ? "%" PRId64 : "%03" PRId64, group);
        text += digits;
        if (divisor > 1)
            text += ',';
    }
    return text;
}
