#include "tests/support/timed_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>

void expect_timed_by_the_clock(const Numbered_Play& play, const Numbered_Video& video)
{
    std::set<int> numbers;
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
        if (picture.number <= previous && out_of_order++ == 0)
            first_out_of_order = told + ", after picture " + std::to_string(previous);
        if (std::abs(picture.ahead_ms) >= unsynchronised_ms && untimed++ == 0)
            first_untimed = told;
        previous = picture.number;
        numbers.insert(picture.number);
        in_time += shown_in_time(picture.ahead_ms);
    }
    std::printf("shown %zu of %d, dropped %d; within [-10, +20] ms: %d\n", play.shown.size(),
                video.pictures, play.dropped, in_time);
    EXPECT_EQ(out_of_order, 0) << "pictures are shown in their order; first: " << first_out_of_order;
    EXPECT_EQ(untimed, 0) << "pictures are timed by the clock; first: " << first_untimed;
    EXPECT_EQ(play.presented, video.pictures);
    EXPECT_EQ(static_cast<int>(numbers.size()) + play.dropped, play.presented);
}
