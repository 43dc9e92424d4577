/*
 * Picks one step for a picture from how far its time lies ahead of the clock, as the present
 * thread's loop asks again after each wait.
 */
#include "player/video/presentation_rule.h"

#include <algorithm>

namespace {
constexpr int late_limit_ms = 10;
constexpr int early_limit_ms = 20;
// Wake a little early: the clock moves in whole device buffers.
constexpr int wake_margin_ms = 2;
} // namespace

Presentation_Step next_presentation_step(std::int64_t diff_ms, int waits_done)
{
    if (waits_done == 0 && diff_ms < -late_limit_ms)
        return {Presentation_Action::drop, 0};
    if (diff_ms <= early_limit_ms)
        return {Presentation_Action::draw, 0};
    // Example: a picture 500 ms ahead waits min(498, 250) = 250 ms, then is asked about again.
    const std::int64_t wait = std::min<std::int64_t>(diff_ms - wake_margin_ms, longest_wait_ms);
    return {Presentation_Action::wait, static_cast<int>(wait)};
}
