#pragma once
// The bounds of one thumbnail decode, as the tests assert them.

#include "tests/support/decode_cost.h"

// What a decode may cost in a Release build: 100 ms of CPU and 64 MB.
constexpr double DECODE_CPU_MS_BOUND = 100;
constexpr double DECODE_MEMORY_MB_BOUND = 64;

// Fails the test when `cost` passes the bounds, the CPU time's scaled for
// the build and the machine the tests run on.
void expect_within_decode_bounds(const Decode_Cost& cost);
