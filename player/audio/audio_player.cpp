#include "player/audio/audio_player.h"

#include "player/audio/audio_device.h"
#include "player/audio/device_format.h"
#include "player/sync/picture_gate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

Audio_Player::Audio_Player()
    : ring(new std::uint8_t[ring_size])
{
}

Audio_Player::~Audio_Player()
{
    close();
    deactivate_audio_player(this);
}

bool Audio_Player::open()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::stopped)
            return false;
        skipped_tail = filled = write_pos = 0;
        frames_played = last_fill_frames = start_ms = 0;
    }
    add_audio_player(this);
    std::lock_guard<std::mutex> lock(mutex);
    state = State::playing;
    space.notify_all();
    return true;
}

void Audio_Player::close()
{
    // Outside our mutex: closing the device waits for a callback that may
    // be waiting for it.
    remove_audio_player(this);
    std::lock_guard<std::mutex> lock(mutex);
    skipped_tail = filled = write_pos = 0;
    frames_played = last_fill_frames = start_ms = 0;
    state = State::stopped;
    ++open_count;
    space.notify_all();
}

void Audio_Player::pause()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::playing)
        state = State::paused;
    last_fill_frames = 0; // a resumed clock starts where the sound stopped
    space.notify_all();
}

void Audio_Player::resume()
{
    std::printf("r1");
    std::fflush(stdout);
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("r2");
    std::fflush(stdout);
    if (state == State::paused)
        state = State::playing;
    space.notify_all();
}

bool Audio_Player::is_paused()
{
    std::lock_guard<std::mutex> lock(mutex);
    return state == State::paused;
}

void Audio_Player::activate()
{
    activate_audio_player(this);
}

bool Audio_Player::is_active() const
{
    return audio_player_is_active(this);
}

int Audio_Player::get_clock_ms()
{
    std::lock_guard<std::mutex> lock(mutex);
    // A paused player's time is where it paused.
    if (state == State::stopped)
        return 0;
    return static_cast<int>(start_ms + frames_played * 1000 / device_sample_rate);
}

void Audio_Player::set_start_ms(std::int64_t ms)
{
    std::lock_guard<std::mutex> lock(mutex);
    start_ms = ms;
}

int Audio_Player::presentation_ms()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state != State::playing)
        return 0;
    const double since_fill = std::chrono::duration<double>(std::chrono::steady_clock::now()
                                                            - last_fill_time).count();
    const std::int64_t heard_of_last = std::min(
        last_fill_frames, static_cast<std::int64_t>(since_fill * device_sample_rate));
    return static_cast<int>(start_ms
                            + (frames_played - last_fill_frames + heard_of_last) * 1000
                                  / device_sample_rate);
}

void Audio_Player::count_played(std::int64_t frames)
{
    frames_played += frames;
    last_fill_frames = frames;
    last_fill_time = std::chrono::steady_clock::now();
}

int Audio_Player::get_queued_bytes()
{
    std::lock_guard<std::mutex> lock(mutex);
    return filled;
}

void Audio_Player::set_picture_gate(const Picture_Gate* gate)
{
    std::lock_guard<std::mutex> lock(mutex);
    picture_gate = gate;
}

bool Audio_Player::reserve(std::uint8_t** region, int* size)
{
    *region = nullptr;
    *size = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Paused players keep their sound: the writer waits for room
        // instead of dropping what it decoded.
        space.wait(lock, [this] {
            return state == State::stopped || ring_size - filled - skipped_tail >= reserve_size;
        });
        if (state == State::stopped)
            return false;
        const int usable_end = ring_size - skipped_tail;
        const int free = ring_size - filled - skipped_tail;
        const int contiguous = write_pos + free < usable_end ? free : usable_end - write_pos;
        if (contiguous >= reserve_size) {
            *region = ring.get() + write_pos;
            *size = contiguous;
            reserved_for = open_count;
            return true;
        }
        // Too little room before the end: leave the tail empty and wrap.
        skipped_tail = contiguous;
        write_pos = 0;
    }
}

void Audio_Player::commit(int bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::stopped || reserved_for != open_count || bytes <= 0)
        return;
    write_pos += bytes;
    filled += bytes;
    if (write_pos >= ring_size - skipped_tail)
        write_pos = 0;
}

void Audio_Player::copy_out(std::uint8_t* stream, int length)
{
    const int usable_end = ring_size - skipped_tail;
    const int read_pos = filled <= write_pos ? write_pos - filled
                                             : usable_end - (filled - write_pos);
    const int first = std::min(length, usable_end - read_pos);
    std::memcpy(stream, ring.get() + read_pos, first);
    std::memcpy(stream + first, ring.get(), length - first);
    filled -= length;
    if (filled <= write_pos)
        skipped_tail = 0; // nothing left past the writer: the tail is free again
}

void Audio_Player::fill(std::uint8_t* stream, int length)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state != State::playing) {
        std::memset(stream, 0, length);
        return;
    }
    if (!picture_gate) {
        // Nothing to follow: the clock runs as if the buffer had played.
        std::memset(stream, 0, length);
        count_played(length / device_frame_bytes);
        return;
    }
    if (picture_gate->get_queued_count() <= 0) {
        std::memset(stream, 0, length); // sound waits for a picture
        count_played(0);
        return;
    }
    const int available = filled - filled % device_frame_bytes;
    const int copied = std::min(length - length % device_frame_bytes, available);
    copy_out(stream, copied);
    std::memset(stream + copied, 0, length - copied);
    // The clock counts what was heard, so an underrun does not let it run
    // ahead of the sound nor fall behind it.
    count_played(copied / device_frame_bytes);
    space.notify_all();
}
