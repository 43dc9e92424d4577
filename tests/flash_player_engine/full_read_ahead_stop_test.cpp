// A stop while the read-ahead holds 20 s of pictures still to decode:
// it drops them, whether the play is paused or playing, and returns within
// its bound whatever the queues hold. Runs in its own plain program, so
// that ThreadSanitizer sees only our threads.

#include "tests/support/stop_timing.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Where a case is named in gtest's messages (found by its type's namespace).
void PrintTo(const Stop_Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

namespace {

// What a stop may take, judged on the least of three stops: a decode in
// progress ends, threads wake and close, on a busy two-core machine under
// the sanitizers. A stop that decodes its 20 s of queued pictures first
// takes some half a second in a Release build on a quiet machine.
constexpr double stop_bound_ms = 250;
constexpr int stops = 3;
// The sound of a time is stored this long after its pictures: the
// read-ahead holds 20 s of pictures, 600 of 1280x720 in some 13 MB, before
// it reads the sound that plays with the first of them.
constexpr int sound_later_ms = 20000;
constexpr int file_seconds = 40;
// Less than this is not the full read-ahead this test means.
constexpr std::int64_t full_ms = sound_later_ms * 3 / 4;
// A play reaches its moment within this, however busy the machine.
constexpr std::chrono::seconds reach_limit{60};

const std::string& heavy_video()
{
    static Temp_Dir directory;
    static const std::string path = [] {
        const std::string made = directory / "sound_20_s_later.flv";
        return make_heavy_video(made, file_seconds, sound_later_ms) ? made : std::string();
    }();
    return path;
}

class Full_Read_Ahead_Stop : public testing::TestWithParam<Stop_Moment> {};

TEST_P(Full_Read_Ahead_Stop, DropsWhatIsQueuedAndReturnsWithinItsBound)
{
    const Stop_Moment& moment = GetParam();
    const std::string& video = heavy_video();
    ASSERT_FALSE(video.empty());
    double least_ms = 0;
    std::string each;
    for (int i = 0; i < stops && (i == 0 || least_ms > stop_bound_ms); ++i) {
        SCOPED_TRACE(i);
        const Timed_Stop timed = time_stop(video, moment, reach_limit);
        ASSERT_TRUE(timed.reached) << moment.name << ": not reached within " << reach_limit.count() << " s";
        char figures[96];
        std::snprintf(figures, sizeof figures, "%s%.0f ms with %.1f s (%.1f MB) of pictures queued", i ? ", " : "",
                      timed.stop_ms, timed.queued_ms / 1000.0, timed.queued_bytes / 1e6);
        each += figures;
        ASSERT_GE(timed.queued_ms, full_ms) << "the read-ahead was not full at the stop: " << each;
        least_ms = i == 0 ? timed.stop_ms : std::min(least_ms, timed.stop_ms);
    }
    std::printf("%s: stops took %s\n", moment.name, each.c_str());
    EXPECT_LE(least_ms, stop_bound_ms) << "the least of up to " << stops << " stops; each: " << each;
}

Stop_Moment paused_full()
{
    Stop_Moment moment;
    moment.name = "paused_with_the_read_ahead_full";
    moment.paused = true;
    return moment;
}

Stop_Moment playing_at(int play_ms, const char* name)
{
    Stop_Moment moment;
    moment.name = name;
    moment.play_ms = play_ms;
    return moment;
}

INSTANTIATE_TEST_SUITE_P(Moments, Full_Read_Ahead_Stop,
                         testing::Values(paused_full(), playing_at(3000, "playing_at_3_s")),
                         [](const testing::TestParamInfo<Stop_Moment>& info) { return info.param.name; });

} // namespace
