#pragma once
// How far one stream's sound may play, from what its demux thread has read
// and what its decoders still hold. A stream stores its packets in time
// order, so once the demuxer has read a packet of time T, everything the
// stream holds before T has been read:
// - with every sound read decoded and played, the stream has no sound from
//   there to T (sound that starts late, a gap, sound that ended before the
//   pictures): the clock runs on through silence up to T;
// - with every picture read shown and none queued, the stream has no
//   picture before T: the sound plays on up to T without waiting for one
//   (pictures that start late, or lie far apart).
// Beyond T the clock waits for the demuxer: data that has not arrived yet.
// No wait closes a cycle. The clock waits only where a decoder still has
// work, or where the demuxer has not read past the clock. A demuxer held by
// a full packet queue has read that queue's newest packet, so a clock that
// waits there finds that queue's pictures due (shown, they drain it) or its
// sound decoded (played, it drains it).

#include "player/audio/audio_decoder.h"
#include "player/sync/sound_gate.h"
#include "player/video/video_decoder.h"
#include "player/video/video_player.h"

#include <algorithm>
#include <atomic>

class Stream_Gate : public Sound_Gate {
public:
    Stream_Gate(const Video_Player* pictures, const Video_Decoder* video, const Audio_Decoder* sound)
        : pictures(pictures), video(video), sound(sound)
    {
    }

    // Read in this order: the demux thread moves `read_until` before it
    // hands that packet over and after it handed over every earlier one;
    // a decoder stores what it decoded before it says it is idle.
    Sound_Allowance allowance() const override
    {
        const std::int64_t read = read_until.load();
        const bool sound_stored = sound->is_idle();
        const bool pictures_out = video->is_idle();
        Sound_Allowance allowed;
        if (pictures->get_queued_count() > 0)
            allowed.play_until = Sound_Allowance::no_limit;
        else if (pictures_out)
            allowed.play_until = read;
        if (sound_stored)
            allowed.silent_until = read;
        return allowed;
    }

    // Nothing read yet: a stream opens, or a stop closed its paths.
    void reset() { read_until.store(Sound_Allowance::none); }
    // A packet of this time (ms) was read; the time never moves back.
    void note_read(std::int64_t ms)
    {
        read_until.store(std::max(read_until.load(), ms));
    }
    // The stream was read to its end and what the decoders held back was
    // handed to them.
    void note_end() { read_until.store(Sound_Allowance::no_limit); }

private:
    const Video_Player* pictures;
    const Video_Decoder* video;
    const Audio_Decoder* sound;
    std::atomic<std::int64_t> read_until{Sound_Allowance::none};
};
