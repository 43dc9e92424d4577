#include "player/audio/audio_player.h"

#include "player/audio/audio_device.h"
#include "player/audio/device_format.h"
#include "player/sync/sound_gate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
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

namespace {

// Farther than this from the stream time, the clock is not steered but
// set: forward at once, or standing until the stream time has caught up.
// Marks follow the pace of the sound's stamps, which one stamp does not
// move; only a real gap or overlap moves it farther, and that is edited.
constexpr std::int64_t far_off_frames = device_sample_rate / 10;

// The first frame at or after `ms`, so that the clock reads `ms` there.
std::int64_t frames_of_ms(std::int64_t ms)
{
    const std::int64_t scaled = ms * device_sample_rate;
    return scaled >= 0 ? (scaled + 999) / 1000 : scaled / 1000;
}

} // namespace

bool Audio_Player::open(std::int64_t start_ms)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::stopped)
            return false;
        forget_sound();
        stream_frames = clock_frames = end_frames = frames_of_ms(start_ms);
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
    forget_sound();
    stream_frames = clock_frames = end_frames = 0;
    state = State::stopped;
    ++open_count;
    space.notify_all();
}

void Audio_Player::pause()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::playing)
        state = State::paused;
    // A resumed clock starts where the sound stopped.
    last_fill_frames = last_advance_frames = 0;
    space.notify_all();
}

void Audio_Player::resume()
{
    std::lock_guard<std::mutex> lock(mutex);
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
    return static_cast<int>(std::min<std::int64_t>(clock_frames * 1000 / device_sample_rate, INT_MAX));
}

std::int64_t Audio_Player::presentation_ms()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::stopped)
        return 0;
    std::int64_t heard = clock_frames;
    if (state == State::playing && last_fill_frames > 0) {
        // Through the last buffer the clock moves with the wall clock, by
        // as much as that buffer moved it.
        const double since_fill = std::chrono::duration<double>(std::chrono::steady_clock::now()
                                                                - last_fill_time).count();
        const std::int64_t played = std::min(last_fill_frames,
                                             static_cast<std::int64_t>(since_fill * device_sample_rate));
        heard += last_advance_frames * played / last_fill_frames - last_advance_frames;
    }
    return heard * 1000 / device_sample_rate;
}

void Audio_Player::forget_sound()
{
    skipped_tail = filled = write_pos = 0;
    written_frames = read_frames = last_fill_frames = last_advance_frames = 0;
    marks.clear();
}

std::int64_t Audio_Player::sound_end_frames()
{
    std::lock_guard<std::mutex> lock(mutex);
    return end_frames;
}

void Audio_Player::mark_time(std::int64_t at_frames)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::stopped)
        return;
    // A mark not heard yet at the same frame says nothing any more.
    if (!marks.empty() && marks.back().written == written_frames)
        marks.back().stream = at_frames;
    else
        marks.push_back({written_frames, at_frames});
    end_frames = at_frames;
}

void Audio_Player::count_played(int heard, int silent)
{
    read_frames += heard;
    std::int64_t stream = stream_frames + heard;
    while (!marks.empty() && marks.front().written < read_frames) {
        stream = marks.front().stream + (read_frames - marks.front().written);
        marks.pop_front();
    }
    stream_frames = stream + silent;
    // Silence played where the ring has run dry: the next sound goes on
    // from there.
    if (silent > 0 && filled == 0)
        end_frames = stream_frames;
    // The clock follows the stream time without going back: steered by up
    // to a tenth of what played, so what jitter the marks keep evens out.
    const std::int64_t played = heard + silent;
    const std::int64_t wanted = stream_frames - clock_frames;
    const std::int64_t advance = std::abs(wanted - played) > far_off_frames
        ? std::max<std::int64_t>(wanted, 0)
        : std::clamp(wanted, played - played / 10, played + played / 10);
    clock_frames += advance;
    last_fill_frames = played;
    last_advance_frames = advance;
    last_fill_time = std::chrono::steady_clock::now();
}

int Audio_Player::get_queued_bytes()
{
    std::lock_guard<std::mutex> lock(mutex);
    return filled;
}

void Audio_Player::set_sound_gate(const Sound_Gate* gate)
{
    std::lock_guard<std::mutex> lock(mutex);
    sound_gate = gate;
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
    written_frames += bytes / device_frame_bytes;
    end_frames += bytes / device_frame_bytes;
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

int Audio_Player::frames_allowed(std::int64_t until_ms, int wanted) const
{
    if (until_ms == Sound_Allowance::no_limit)
        return wanted;
    if (until_ms == Sound_Allowance::none)
        return 0;
    return static_cast<int>(std::clamp<std::int64_t>(frames_of_ms(until_ms) - stream_frames, 0, wanted));
}

void Audio_Player::fill(std::uint8_t* stream, int length)
{
    std::lock_guard<std::mutex> lock(mutex);
    const int wanted = length / device_frame_bytes;
    if (state != State::playing) {
        std::memset(stream, 0, length);
        return;
    }
    if (!sound_gate) {
        // Nothing to follow: the clock runs as if the buffer had played.
        std::memset(stream, 0, length);
        count_played(0, wanted);
        return;
    }
    const Sound_Allowance allowed = sound_gate->allowance();
    const int playable = frames_allowed(allowed.play_until, wanted);
    const int heard = std::min(playable, filled / device_frame_bytes);
    copy_out(stream, heard * device_frame_bytes);
    // Past the decoded sound: the stream's own silence, where it has none;
    // otherwise the clock waits for the sound still to come.
    const int silent = std::max(0, std::min(playable, frames_allowed(allowed.silent_until, wanted)) - heard);
    std::memset(stream + heard * device_frame_bytes, 0, length - heard * device_frame_bytes);
    count_played(heard, silent);
    space.notify_all();
}
