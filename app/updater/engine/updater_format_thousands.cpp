#include "app/updater/engine/updater_format_thousands.h"

#include "core/text/number_format.h"

// A byte count of nothing has nothing to show.
std::string updater_format_thousands(int64_t value)
{
    return value == 0 ? std::string() : thousands_text(value);
}
