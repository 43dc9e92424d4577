#pragma once
// The bounds of one thumbnail decode, as the tests assert them.

#include "tests/support/decode_cost.h"

#include <functional>

// What a decode may cost in a Release build: 100 ms of CPU and 64 MB.
constexpr double DECODE_CPU_MS_BOUND = 100;
constexpr double DECODE_MEMORY_MB_BOUND = 64;

// `decode` measured as measure_decode() does, run again while it passes
// the CPU time bound (scaled as below): the cheapest of at most three
// runs, so that what the sanitizers or the machine add to one run does
// not count.
Decode_Cost cheapest_decode(const std::function<bool()>& decode);

// Fails the test when `cost` passes the bounds, the CPU time's scaled for
// the build and the machine the tests run on.
void expect_within_decode_bounds(const Decode_Cost& cost);
