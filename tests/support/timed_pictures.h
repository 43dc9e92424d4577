#pragma once
// What every play of a numbered file must show: each picture came to its
// time, drawn or dropped as late, in order, and each one drawn was timed
// by the clock. Prints the counts.

#include "tests/support/numbered_video.h"

// A picture drawn this far from the clock was not timed by it at all:
// late ones are dropped and early ones waited for, and a busy machine
// delays a draw by milliseconds, not by a second.
constexpr int unsynchronised_ms = 1000;

void expect_timed_by_the_clock(const Numbered_Play& play, const Numbered_Video& video);
