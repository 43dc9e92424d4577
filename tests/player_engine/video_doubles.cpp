/*
 * Provides test doubles for the video player. Recording_Screen keeps each drawn picture's size,
 * clear flag and an MD5 of its RGB24 bytes under a mutex, waking waiters after each one. Set_Clock
 * counts every reading the same way, so a test can wait until the player has consulted the clock.
 */
#include "tests/player_engine/video_doubles.h"

extern "C" {
#include <libavutil/md5.h>
}

#include <cstdio>

namespace {

std::string md5_text(const std::uint8_t* bytes, std::size_t size)
{
    std::uint8_t sum[16];
    av_md5_sum(sum, bytes, size);
    std::string text;
    char digit[3];
    for (std::uint8_t byte : sum) {
        // Each of the 16 sum bytes becomes two lowercase hex digits, 32 characters in all, which
        // is the form framemd5 prints.
        std::snprintf(digit, sizeof digit, "%02x", byte);
        text += digit;
    }
    return text;
}

} // namespace

void Recording_Screen::draw_picture(const std::uint8_t* pixels, int width, int height,
                                    bool clear_first)
{
    Drawn_Picture picture{width, height, clear_first,
                          md5_text(pixels, static_cast<std::size_t>(width) * height * 3)};
    std::lock_guard<std::mutex> lock(mutex);
    drawn.push_back(picture);
    drawn_one.notify_all();
}

std::vector<Drawn_Picture> Recording_Screen::pictures()
{
    std::lock_guard<std::mutex> lock(mutex);
    return drawn;
}

std::size_t Recording_Screen::count()
{
    std::lock_guard<std::mutex> lock(mutex);
    return drawn.size();
}

bool Recording_Screen::wait_for(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex);
    return drawn_one.wait_for(lock, limit, [&] { return drawn.size() >= count; });
}

void Set_Clock::count_reading()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++readings;
    read_once.notify_all();
}

std::int64_t Set_Clock::presentation_ms()
{
    count_reading();
    return now.load();
}

bool Set_Clock::is_paused()
{
    count_reading();
    return paused.load();
}

bool Set_Clock::wait_for_readings(int count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex);
    return read_once.wait_for(lock, limit, [&] { return readings >= count; });
}
