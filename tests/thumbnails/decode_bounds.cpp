#include "tests/thumbnails/decode_bounds.h"

#include <gtest/gtest.h>

namespace {

// The tests run in a sanitizer build: FFmpeg itself is not instrumented,
// but our readers are, every allocation is padded and its memory is not
// reused soon after it is freed, so each decode takes new pages. CPU
// time, not wall time: other work on the machine does not count, except
// through what page faults and caches cost on a loaded machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr double BUILD_FACTOR = 5;
#else
constexpr double BUILD_FACTOR = 2;
#endif

} // namespace

void expect_within_decode_bounds(const Decode_Cost& cost)
{
    EXPECT_LT(cost.cpu_ms, DECODE_CPU_MS_BOUND * BUILD_FACTOR);
    if (cost.memory_mb >= 0) {
        EXPECT_LT(cost.memory_mb, DECODE_MEMORY_MB_BOUND * BUILD_FACTOR);
    }
}
