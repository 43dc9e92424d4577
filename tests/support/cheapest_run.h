#pragma once
// A check of CPU time judges the work alone. What the sanitizers or the
// machine add now and then (a quarantine of freed memory recycled, pages
// faulted in beside a busy neighbour) lands on one run, not on every one;
// what the work itself costs comes back each time.

// Runs `measure` (one run of the work, giving its cost as `cpu_ms`) again
// while every run so far cost more than `cpu_ms_max`, at most `runs` times
// in all, and gives the cheapest run: work that costs more than the bound
// every time still does.
template <typename Measure>
auto cheapest_run(Measure measure, double cpu_ms_max, int runs = 3) -> decltype(measure())
{
    auto cheapest = measure();
    for (int run = 1; run < runs && cheapest.cpu_ms > cpu_ms_max; ++run) {
        auto cost = measure();
        if (cost.cpu_ms < cheapest.cpu_ms)
            cheapest = cost;
    }
    return cheapest;
}
