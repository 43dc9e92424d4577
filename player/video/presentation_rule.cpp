#include "player/video/presentation_rule.h"

namespace {
constexpr int late_limit_ms = 10;
constexpr int early_limit_ms = 20;
constexpr int most_waits = 5;
constexpr int far_ahead_ms = 10000;
constexpr int far_ahead_wait_base_ms = 2000;
// Wake a little early: the clock moves in whole device buffers.
constexpr int wake_margin_ms = 2;
} // namespace

Presentation_Step next_presentation_step(std::int64_t diff_ms, int waits_done)
{
    if (waits_done == 0 && diff_ms < -late_limit_ms)
        return {Presentation_Action::drop, 0};
    if (waits_done >= most_waits || diff_ms <= early_limit_ms)
        return {Presentation_Action::draw, 0};
    const std::int64_t ahead = diff_ms > far_ahead_ms ? far_ahead_wait_base_ms : diff_ms;
    return {Presentation_Action::wait, static_cast<int>(ahead - wake_margin_ms)};
}
