#pragma once
// Stands in for the sound device when none opens: a thread asks the
// callback for one device buffer at a time, at the pace of the wall clock,
// and drops what it gets. The players' clocks then run as if their sound
// were heard.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class Silent_Audio_Device {
public:
    using Callback = void (*)(void* user_data, std::uint8_t* stream, int length);

    // Starts asking at once: one buffer of `buffer_frames` frames of
    // `frame_bytes` bytes each per `buffer_frames` / `sample_rate` seconds.
    Silent_Audio_Device(Callback callback, int sample_rate, int buffer_frames, int frame_bytes);
    // Returns once the thread has ended; call without holding callback_lock().
    ~Silent_Audio_Device();

    Silent_Audio_Device(const Silent_Audio_Device&) = delete;
    Silent_Audio_Device& operator=(const Silent_Audio_Device&) = delete;

    // Held around every call of the callback: whoever holds it keeps the
    // callback out, as SDL_LockAudio does for a real device.
    std::mutex& callback_lock() { return calling; }

private:
    void run();

    const Callback callback;
    const std::chrono::nanoseconds buffer_time;
    std::vector<std::uint8_t> buffer;

    std::mutex calling;
    std::mutex mutex;
    std::condition_variable stop_signal;
    bool stopping = false;
    std::thread thread; // last: starts once everything else is made
};
