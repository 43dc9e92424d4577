/*
 * A latched flag under a mutex: raise sets it and wakes every waiter, and it stays set until
 * reset, so a wait begun after raise returns at once.
 */
#include "service/stop_signal.h"

void Stop_Signal::reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    stopped = false;
}

void Stop_Signal::raise()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    condition.notify_all();
}

bool Stop_Signal::wait_for(std::chrono::milliseconds pause)
{
    std::unique_lock<std::mutex> lock(mutex);
    return condition.wait_for(lock, pause, [this] { return stopped; });
}

void Stop_Signal::wait()
{
    std::unique_lock<std::mutex> lock(mutex);
    condition.wait(lock, [this] { return stopped; });
}
