#include "core/encoding/code_ranges.h"

// Checks each inclusive range in turn and stops at the first that holds the code.
bool Code_Ranges::contain(unsigned code) const
{
    for (int i = 0; i < count; ++i) {
        if (code >= ranges[i].first && code <= ranges[i].last)
            return true;
    }
    return false;
}
