#pragma once
// The service's stop, as the threads that send bodies wait for it.

#include <chrono>
#include <condition_variable>
#include <mutex>

class Stop_Signal {
public:
    void reset();
    void raise();
    // Waits up to `pause`; true when the stop came.
    bool wait_for(std::chrono::milliseconds pause);
    // Waits for the stop.
    void wait();

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool stopped = false;
};
