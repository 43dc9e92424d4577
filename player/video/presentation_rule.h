#pragma once
// When a picture is shown: against the audio clock, a picture more than
// 10 ms late is dropped; one more than 20 ms early is waited for until the
// clock reaches it, however far ahead it lies (a slide show's next picture,
// pictures after a freeze). A wait ends 2 ms before the picture is due and
// lasts at most `longest_wait_ms`, so the clock is read again while it is
// steered towards the sound's timestamps. A picture that came late while
// it was waited for is drawn.

#include <cstdint>

enum class Presentation_Action { draw, drop, wait };

struct Presentation_Step {
    Presentation_Action action;
    int wait_ms; // for wait only
};

constexpr int longest_wait_ms = 250;

// diff_ms: the picture's time minus the clock; waits_done: waits made for
// this picture so far.
Presentation_Step next_presentation_step(std::int64_t diff_ms, int waits_done);
