/*
 * A thread calls the callback once per buffer period against a deadline that advances by that
 * period. The destructor sets stopping, wakes the wait and joins the thread.
 */
#include "player/audio/silent_audio_device.h"

namespace {

// Behind by more than this (a stalled machine), the pace starts afresh
// instead of asking for the missed buffers all at once.
constexpr std::chrono::milliseconds most_behind{200};

} // namespace

// For example, 1024 frames at 44100 Hz give 23219954 ns per buffer.
Silent_Audio_Device::Silent_Audio_Device(Callback callback, int sample_rate, int buffer_frames,
                                         int frame_bytes)
    : callback(callback),
      buffer_time(std::chrono::nanoseconds(1000000000LL * buffer_frames / sample_rate)),
      buffer(static_cast<size_t>(buffer_frames) * static_cast<size_t>(frame_bytes)),
      thread([this] { run(); })
{
}

Silent_Audio_Device::~Silent_Audio_Device()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stop_signal.notify_all();
    thread.join();
}

void Silent_Audio_Device::run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        // The mutex is free during the callback, so the destructor can set stopping meanwhile.
        lock.unlock();
        {
            std::lock_guard<std::mutex> call(calling);
            callback(nullptr, buffer.data(), static_cast<int>(buffer.size()));
        }
        lock.lock();
        // The deadline is stepped from itself rather than from now, so time spent in the callback
        // does not slow the pace.
        next += buffer_time;
        if (Clock::now() - next > most_behind)
            next = Clock::now();
        stop_signal.wait_until(lock, next, [this] { return stopping; });
    }
}
