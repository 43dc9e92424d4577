// The check of a decode's CPU time in the tests and the fuzz target: a run
// that cost more than the bound once is run again, and the work fails the
// check only when it costs more every time.

#include "tests/support/cheapest_run.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Cost {
    double cpu_ms;
};

} // namespace

TEST(Cheapest_Run, RunsAgainOnlyPastTheBoundAndKeepsItsPower)
{
    constexpr double BOUND = 100;
    const struct {
        const char* what;
        std::vector<double> costs; // of each run in turn
        int runs;
        double cheapest;
    } cases[] = {
        {"within the bound: one run", {40, 1, 1}, 1, 40},
        {"past it once", {900, 40, 1}, 2, 40},
        {"past it twice", {900, 800, 40}, 3, 40},
        {"past it every time", {900, 150, 800, 1}, 3, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        const Cost cheapest = cheapest_run([&] { return Cost{c.costs[static_cast<size_t>(runs++)]}; }, BOUND);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(cheapest.cpu_ms, c.cheapest);
    }
}
