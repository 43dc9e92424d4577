#pragma once
// When a picture is shown: against the audio clock, a picture more than
// 10 ms late is dropped; one more than 20 ms early is waited for (at most
// five waits, none longer than 1998 ms), then drawn whatever the clock says.

#include <cstdint>

enum class Presentation_Action { draw, drop, wait };

struct Presentation_Step {
    Presentation_Action action;
    int wait_ms; // for wait only
};

// diff_ms: the picture's time minus the clock; waits_done: waits made for
// this picture so far.
Presentation_Step next_presentation_step(std::int64_t diff_ms, int waits_done);
