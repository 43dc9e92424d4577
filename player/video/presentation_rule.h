#pragma once
// When a picture is shown: against the audio clock, a picture more than
// 10 ms late is dropped; one more than 20 ms early is waited for, then
// drawn whatever the clock says. A wait ends 2 ms before the picture is due
// (so up to 9998 ms for one 10 s ahead); a picture further ahead is waited
// for in steps of 1998 ms, at most five waits in all.

#include <cstdint>

enum class Presentation_Action { draw, drop, wait };

struct Presentation_Step {
    Presentation_Action action;
    int wait_ms; // for wait only
};

// diff_ms: the picture's time minus the clock; waits_done: waits made for
// this picture so far.
Presentation_Step next_presentation_step(std::int64_t diff_ms, int waits_done);
