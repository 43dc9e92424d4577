#pragma once
// player/audio: the sound path. Decoding and resampling to the device's
// format, each player's ring and clock, and the one shared SDL device.
//
// One player's sound: a ring of decoded PCM in the device's format (44100 Hz,
// signed 16-bit native order, stereo) and the clock that its pictures follow.
// The decoder writes with reserve/commit; the audio device reads with fill.
//
// The clock is the stream time of the sound being heard. The ring holds the
// sound back to back as decoded; the writer marks where a piece's own time
// differs from where the sound before it ends, and when the piece is heard
// the clock is steered towards that time: it runs up to a tenth faster or
// slower than the sound until it reads it, and never back. So the sound's
// timestamps steer the clock, and their jitter, or a drift between them and
// the samples, never edits the sound. Where the stream has no sound, the
// writer stores silence, or the reader plays it as its gate allows.

#include "player/sync/media_clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class Sound_Gate;

class Audio_Player : public Media_Clock {
public:
    static constexpr int ring_size = 524288;
    // A writer starts only with this much contiguous room.
    static constexpr int reserve_size = 192000;

    Audio_Player();
    ~Audio_Player() override; // closes the player when still open

    Audio_Player(const Audio_Player&) = delete;
    Audio_Player& operator=(const Audio_Player&) = delete;

    // Joins the process-wide list of players, opening the audio device when
    // it is the first. Without a device the sound is dropped, and the clock
    // runs as if it were heard. The clock starts at `start_ms`, the stream's
    // start. False when already open.
    bool open(std::int64_t start_ms = 0);
    // Leaves the list (the last one closes the device), forgets the sound
    // and releases a writer waiting for room.
    void close();

    // Paused: nothing is consumed, the decoded sound is kept and the clock
    // stands where the sound stopped; a writer waits for room until resume
    // or close.
    void pause();
    void resume();
    bool is_paused() override;

    // The one player that is heard; the others are drained silently.
    void activate();
    bool is_active() const;

    // The clock after the sound handed to the device last, in ms, while
    // playing or paused; 0 when closed. Moves a device buffer at a time.
    int get_clock_ms();
    // The same clock between two device buffers: where the sound being
    // heard now is, moving with the wall clock through the last buffer
    // while playing; where it stopped while paused. Never goes back while
    // the player is open.
    std::int64_t presentation_ms() override;
    // Bytes of decoded sound not played yet.
    int get_queued_bytes();
    // The stream time where the sound handed over so far ends, in device
    // frames (1/44100 s): where the writer's next sound goes on from.
    std::int64_t sound_end_frames();
    // The sound committed next starts at this stream time (device frames),
    // not where the sound before it ends: the clock takes this time when
    // that sound is heard.
    void mark_time(std::int64_t at_frames);

    // How far the sound may play before each device buffer. Null: the clock
    // runs as if every buffer were heard.
    void set_sound_gate(const Sound_Gate* gate);

    // Writer side. Waits until at least reserve_size contiguous bytes are
    // free, then gives the region; false (region null, size 0) as soon as
    // the player is stopped. A commit of a region reserved before a close
    // is ignored.
    bool reserve(std::uint8_t** region, int* size);
    void commit(int bytes);

    // Reader side, called by the audio device for one buffer of `length`
    // bytes in the device format.
    void fill(std::uint8_t* stream, int length);

private:
    enum class State { playing, paused, stopped };

    // Where the ring's sound takes a time of its own: at the frame written
    // as `written`, the stream time `stream`.
    struct Time_Mark {
        std::int64_t written;
        std::int64_t stream;
    };

    void copy_out(std::uint8_t* stream, int length);
    // The stream time and the clock after `heard` frames of the ring and
    // `silent` frames of the stream's own silence.
    void count_played(int heard, int silent);
    void forget_sound();
    int frames_allowed(std::int64_t until_ms, int wanted) const;

    std::mutex mutex;
    std::condition_variable space; // room was freed, or the state changed
    std::unique_ptr<std::uint8_t[]> ring;
    int skipped_tail = 0; // left empty at the end when the writer wrapped early
    int filled = 0;
    int write_pos = 0;
    State state = State::stopped;
    unsigned open_count = 0; // tells a commit from before a close apart
    unsigned reserved_for = 0;
    std::int64_t stream_frames = 0; // the stream time heard, in device frames
    std::int64_t clock_frames = 0;  // the clock, steered towards stream_frames
    std::int64_t end_frames = 0;    // the stream time where the ring's sound ends
    std::int64_t written_frames = 0; // into the ring since open
    std::int64_t read_frames = 0;    // out of it since open
    std::deque<Time_Mark> marks;     // not heard yet, oldest first
    // The buffer the device took last: how many frames it played, how far
    // it moved the clock, and when.
    std::int64_t last_fill_frames = 0;
    std::int64_t last_advance_frames = 0;
    std::chrono::steady_clock::time_point last_fill_time;
    const Sound_Gate* sound_gate = nullptr;
};
