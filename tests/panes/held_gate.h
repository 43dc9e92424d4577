#pragma once
// A gate that holds every thread passing it until the test lets it go: a
// picture's decode that would take minutes. Shared with the threads it
// holds, which may pass it after the test's objects have gone. It opens by
// itself after a minute, so that code that waits for a held thread fails
// its test instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <mutex>

class Held_Gate {
public:
    // Waits until the gate is open or a pass is given out.
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++held_count;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::minutes(1), [this] { return opened || passes > 0; });
        if (!opened && passes > 0)
            --passes;
        --held_count;
        changed.notify_all();
    }

    // Lets `count` held threads (or later comers) through.
    void let_through(int count)
    {
        std::lock_guard<std::mutex> lock(mutex);
        passes += count;
        changed.notify_all();
    }

    // Lets every thread through, now and from now on.
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        changed.notify_all();
    }

    int held() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return held_count;
    }

    // True once exactly `count` threads are held.
    bool wait_held(int count, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [&] { return held_count == count; });
    }

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    int held_count = 0;
    int passes = 0;
    bool opened = false;
};
