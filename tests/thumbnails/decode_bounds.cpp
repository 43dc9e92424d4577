#include "tests/thumbnails/decode_bounds.h"

#include "tests/support/cheapest_run.h"

#include <gtest/gtest.h>

namespace {

// The tests run in a sanitizer build, maybe on a busy machine. FFmpeg
// itself is not instrumented, but our readers are, and every allocation
// takes new pages (freed memory is held back), whose faults count as CPU
// time: the costliest pictures at the bounds take up to 70 ms here on a
// quiet machine. CPU time, not wall time, so waiting for a processor does
// not count; page faults and shared caches on a loaded machine do, and
// have cost three times as much.
constexpr double CPU_FACTOR = 5;

} // namespace

Decode_Cost cheapest_decode(const std::function<bool()>& decode)
{
    return cheapest_run([&] { return measure_decode(decode); }, DECODE_CPU_MS_BOUND * CPU_FACTOR);
}

void expect_within_decode_bounds(const Decode_Cost& cost)
{
    EXPECT_LT(cost.cpu_ms, DECODE_CPU_MS_BOUND * CPU_FACTOR);
    if (cost.memory_mb >= 0) {
        EXPECT_LT(cost.memory_mb, DECODE_MEMORY_MB_BOUND);
    }
}
