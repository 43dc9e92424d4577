/*
 * Checks one numbered play against the video it played. expect_timed_by_the_clock walks the shown
 * pictures once. It counts numbers that do not rise and pictures drawn unsynchronised_ms or more
 * from the clock, then asserts that every picture was presented and that each was shown or
 * dropped. expect_clock_never_back checks the play's clock readings, then the clock values stored
 * with consecutive drawn pictures. Each check prints its counts before asserting. A failure names
 * only the first offending picture, with the total count.
 */
#include "tests/support/timed_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>

void expect_timed_by_the_clock(const Numbered_Play& play, const Numbered_Video& video)
{
    std::set<int> numbers;
    // Starting at -1 means a first picture numbered 0 or above is never counted as out of order.
    int previous = -1;
    int in_time = 0;
    // Counted, with the first of each told: a play gone wrong goes wrong
    // for hundreds of pictures.
    int out_of_order = 0;
    int untimed = 0;
    std::string first_out_of_order;
    std::string first_untimed;
    for (const Shown_Picture& picture : play.shown) {
        const std::string told = "picture " + std::to_string(picture.number) + " at "
            + std::to_string(picture.clock_ms) + " ms, " + std::to_string(picture.ahead_ms) + " ms ahead";
        // Every out-of-order picture is counted, but the text is kept only when the count was
        // still 0. An equal number counts too, so a picture shown twice fails.
        if (picture.number <= previous && out_of_order++ == 0)
            first_out_of_order = told + ", after picture " + std::to_string(previous);
        // Early and late count alike through abs. With the bound of 1000, ahead_ms of 999 or -999
        // passes, and 1000 or -1500 fails.
        if (std::abs(picture.ahead_ms) >= unsynchronised_ms && untimed++ == 0)
            first_untimed = told;
        previous = picture.number;
        numbers.insert(picture.number);
        // This only adds to the printed figure; nothing asserts on it.
        in_time += shown_in_time(picture.ahead_ms);
    }
    std::printf("shown %zu of %d, dropped %d; within [-10, +20] ms: %d\n", play.shown.size(),
                video.pictures, play.dropped, in_time);
    EXPECT_EQ(out_of_order, 0) << "pictures are shown in their order; first: " << first_out_of_order;
    EXPECT_EQ(untimed, 0) << "pictures are timed by the clock; first: " << first_untimed;
    EXPECT_EQ(play.presented, video.pictures);
    // numbers is a set, so repeats count once. For example, 290 distinct numbers shown plus 10
    // dropped passes for 300 presented.
    EXPECT_EQ(static_cast<int>(numbers.size()) + play.dropped, play.presented);
}

void expect_clock_never_back(const Numbered_Play& play)
{
    const Clock_Readings& clock = play.clock;
    std::printf("clock read %d times, %d steps back, the largest %lld ms\n", clock.reads, clock.steps_back,
                static_cast<long long>(clock.largest_step_back_ms));
    EXPECT_GT(clock.reads, 1);
    EXPECT_EQ(clock.steps_back, 0) << "the clock ran back, first from " << clock.first_back_from_ms << " to "
                                   << clock.first_back_to_ms << " ms; the largest step back "
                                   << clock.largest_step_back_ms << " ms";
    int back = 0;
    std::string first_back;
    for (std::size_t i = 1; i < play.shown.size(); ++i) {
        const Shown_Picture& before = play.shown[i - 1];
        const Shown_Picture& picture = play.shown[i];
        // Only neighbours in the shown order are compared, so one drop is caught even if later
        // pictures climb back.
        if (picture.clock_ms < before.clock_ms && back++ == 0)
            first_back = "picture " + std::to_string(picture.number) + " at " + std::to_string(picture.clock_ms)
                + " ms, after picture " + std::to_string(before.number) + " at " + std::to_string(before.clock_ms)
                + " ms";
    }
    EXPECT_EQ(back, 0) << "the clock at the pictures drawn went back; first: " << first_back;
}
