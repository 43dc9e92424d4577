#include "core/text/number_format.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

void format_with_thousands(char* buffer, size_t size, int32_t value)
{
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (value < 0)
        return;
    if (value == 0) {
        std::snprintf(buffer, size, "0");
        return;
    }
    bool started = false;
    for (int32_t divisor : {1000000000, 1000000, 1000, 1}) {
        const int32_t group = value / divisor;
        value %= divisor;
        if (!started && group == 0)
            continue;
        const size_t used = std::strlen(buffer);
        std::snprintf(buffer + used, size - used, started ? ",%03d" : "%d", static_cast<int>(group));
        started = true;
    }
}
