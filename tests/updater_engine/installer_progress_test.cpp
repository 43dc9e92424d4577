/*
 * Tests Installer_Progress, which counts received bytes against a known size, reports a whole
 * percentage, and tells from add whether the progress line should be rewritten. The clock is
 * passed in at construction, so a hand-moved clock lets the test decide when a new second begins.
 */
#include "app/updater/engine/installer_progress.h"
#include "tests/support/hand_clock.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>

TEST(Installer_Progress, LineIsRewrittenOnceASecondAndForEveryBlockAbove95Percent)
{
    Hand_Clock time;
    // With 2,000,000 bytes, every 20,000 bytes is one percent.
    Installer_Progress progress(2000000, time.clock());
    struct Step {
        int64_t bytes;
        bool clock_moves;
        bool rewrite;
        int percent;
    } steps[] = {
        {1000, true, true, 0},        // the first block: the clock has moved on since 0
        {1499000, false, false, 75},  // the same second
        {0, true, false, 75},         // nothing new
        {100000, true, true, 80},     // a new second
        {300000, false, false, 95},   // 1,900,000: 95 % is not above 95 %
        {20000, false, true, 96},     // 1,920,000
        {1, false, true, 96},         // every block from here on
        {79999, false, true, 100},    // 2,000,000
    };
    for (const Step& step : steps) {
        // Moving the clock by one second is what allows a rewrite at or below 95 percent.
        if (step.clock_moves)
            ++time.now;
        // add returns true only when bytes arrived and either a new second has begun or the total
        // is above 95 percent. Adding 0 bytes never asks for a rewrite, even after the clock
        // moves.
        EXPECT_EQ(progress.add(step.bytes), step.rewrite) << progress.received();
        EXPECT_EQ(progress.percent(), step.percent) << progress.received();
    }
    EXPECT_EQ(progress.received(), 2000000);
}

TEST(Installer_Progress, LargeSizesKeepTheirPercentages)
{
    struct Case {
        int64_t size, received;
        int percent;
    } cases[] = {
        {21474837, 10737418, 49},
        {3000000000, 1500000000, 50},
        {3000000000, 2999999999, 99},
        {3000000000, 3000000000, 100},
        {3000000000, 3000000001, 100},
        {INT64_MAX, INT64_MAX / 2, 49},
        {INT64_MAX, INT64_MAX - 1, 99},
    };
    for (const Case& c : cases) {
        // The percentage is floored and capped at 100, and stays exact near INT64_MAX. For
        // example, 10,737,418 of 21,474,837 is 49.99 percent and shows as 49.
        Installer_Progress progress(c.size, [] { return std::time_t(1); });
        progress.add(c.received);
        EXPECT_EQ(progress.percent(), c.percent) << c.size << " " << c.received;
    }
}

TEST(Installer_Progress, NoSizeNoLine)
{
    // With size 0 there is no percentage to show, so add never asks for a rewrite and percent
    // stays 0.
    Installer_Progress progress(0, [] { return std::time_t(5); });
    EXPECT_FALSE(progress.add(100));
    EXPECT_EQ(progress.percent(), 0);
}
