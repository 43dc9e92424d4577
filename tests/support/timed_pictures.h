#pragma once
// What every play of a numbered file must show: each picture came to its
// time, drawn or dropped as late, in order, and each one drawn was timed
// by the clock; and that the clock never ran back while it played. Print
// the counts.

#include "tests/support/numbered_video.h"

// A picture drawn this far from the clock was not timed by it at all:
// late ones are dropped and early ones waited for, and a busy machine
// delays a draw by milliseconds, not by a second.
constexpr int unsynchronised_ms = 1000;

void expect_timed_by_the_clock(const Numbered_Play& play, const Numbered_Video& video);

// No reading of the clock while the play ran was lower than the one before,
// nor the clock at a picture drawn lower than at the one drawn before it.
void expect_clock_never_back(const Numbered_Play& play);
