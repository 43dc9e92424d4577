#pragma once
// Records the plays a playback engine reports ended by themselves, so that a
// test can wait for one.

#include "player/playback/playback_engine.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class Ended_Recorder {
public:
    // Reports whose `ended` lands here. The recorder outlives the engine.
    Playback_Engine::Reports reports()
    {
        Playback_Engine::Reports reports;
        reports.ended = [this](std::uint64_t generation) {
            std::lock_guard<std::mutex> lock(mutex);
            generations.push_back(generation);
            changed.notify_all();
        };
        return reports;
    }

    // Waits up to `bound` for `generation` to be the latest play ended.
    bool wait_for(std::uint64_t generation, std::chrono::seconds bound)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, bound, [&] {
            return !generations.empty() && generations.back() == generation;
        });
    }

    // The plays ended so far, in order.
    std::vector<std::uint64_t> ended() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return generations;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint64_t> generations;
};
