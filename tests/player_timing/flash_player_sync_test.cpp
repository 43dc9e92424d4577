// Pictures against sound: the panel's engine plays a file whose pictures
// carry their own number, and every picture shown is checked against the
// sound being heard at the moment it is drawn. What holds on any machine is
// checked here; how many pictures land within [-10, +20] ms of the sound is
// a measurement of the machine as well, printed by bench/av_sync.

#include "tests/support/numbered_video.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// A picture drawn this far from the sound was not timed by the sound clock
// at all: late ones are dropped and early ones waited for, and a busy
// machine delays a draw by milliseconds, not by a second.
constexpr int unsynchronised_ms = 1000;

TEST(Flash_Player_Sync, EveryPictureIsShownOrDroppedInTheSoundsOrder)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    ASSERT_GE(video.start_ms, 0);
    const Numbered_Play play = play_numbered_video(video, std::chrono::seconds(3 + 30));
    ASSERT_TRUE(play.ended);
    ASSERT_FALSE(play.shown.empty());
    EXPECT_EQ(play.opened, 1);
    EXPECT_EQ(play.ended_generations, std::vector<std::uint64_t>{play.generation});

    std::set<int> numbers;
    int previous = -1;
    std::int64_t previous_clock = 0;
    int in_time = 0;
    for (const Shown_Picture& picture : play.shown) {
        std::printf("picture %3d, clock %5lld ms: %+d ms\n", picture.number,
                    static_cast<long long>(picture.clock_ms), picture.ahead_ms);
        EXPECT_GT(picture.number, previous) << "pictures are shown in their order";
        EXPECT_GE(picture.clock_ms, previous_clock) << "the sound clock never goes back";
        EXPECT_LT(std::abs(picture.ahead_ms), unsynchronised_ms) << "picture " << picture.number;
        previous = picture.number;
        previous_clock = picture.clock_ms;
        numbers.insert(picture.number);
        in_time += shown_in_time(picture.ahead_ms);
    }
    std::printf("shown %zu of %d, dropped %d; within [-10, +20] ms: %d\n", play.shown.size(),
                video.pictures, play.dropped, in_time);
    EXPECT_LT(*numbers.rbegin(), video.pictures);
    // Every picture of the file was presented: drawn, or dropped as late.
    EXPECT_EQ(play.presented, video.pictures);
    EXPECT_EQ(static_cast<int>(numbers.size()) + play.dropped, play.presented);
}

} // namespace
