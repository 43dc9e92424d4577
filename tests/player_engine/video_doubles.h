#pragma once
// A screen that records what it was given and clocks whose time a test
// sets, for the video player's tests.

#include "player/sync/media_clock.h"
#include "player/video/picture_sink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct Drawn_Picture {
    int width;
    int height;
    bool clear_first;
    std::string md5; // of the RGB24 bytes, as ffmpeg's framemd5 writes it
};

class Recording_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t* pixels, int width, int height, bool clear_first) override;

    std::vector<Drawn_Picture> pictures();
    std::size_t count();
    // Waits until at least `count` pictures were drawn; false after `limit`.
    bool wait_for(std::size_t count, std::chrono::milliseconds limit);

private:
    std::mutex mutex;
    std::condition_variable drawn_one;
    std::vector<Drawn_Picture> drawn;
};

// A clock that stands where the test puts it, paused or not, and counts its
// readings.
class Set_Clock : public Media_Clock {
public:
    explicit Set_Clock(int ms = 0) : now(ms) {}
    std::int64_t presentation_ms() override;
    bool is_paused() override;
    void set(int ms) { now.store(ms); }
    void set_paused(bool pause) { paused.store(pause); }
    // Waits until the clock was read at least `count` times.
    bool wait_for_readings(int count, std::chrono::milliseconds limit);

private:
    void count_reading();

    std::atomic<int> now;
    std::atomic<bool> paused{false};
    std::mutex mutex;
    std::condition_variable read_once;
    int readings = 0;
};

// A clock that reads what `source` says at each reading.
class Function_Clock : public Media_Clock {
public:
    explicit Function_Clock(std::function<int()> source) : source(std::move(source)) {}
    std::int64_t presentation_ms() override { return source(); }

private:
    std::function<int()> source;
};
