#pragma once
// How far one stream's sound may play, from what its demux thread has read
// and what its decoders still hold.
//
// Time order holds within one stream of a file, not across its streams:
// the sound of a time may be stored a second or two before or after its
// pictures. So:
// - The sound waits for its pictures only while none is queued and more
//   may come before the clock: with every picture read shown, the stream
//   has none before the newest picture read, and the sound plays up to it
//   (pictures that start late, or lie far apart).
// - Where the stored sound runs out, the stream's own packets say whether
//   it has sound there: the audio decoder places the next sound read at its
//   time, with silence before it. Until that sound is read, the clock runs
//   on through silence only up to where no interleaving reaches: the
//   pictures read, less `interleave_reach_ms`. So sound that ended early
//   plays out as silence, while sound still to be read is waited for.
// - At the end of the file, and when the read-ahead's byte bound holds the
//   demuxer, nothing more comes until the clock moves: it runs on.
// No wait closes a cycle: the clock waits only where a decoder still has
// work, or where the demuxer is free to read on (a queue that runs dry
// never holds the read).

#include "player/audio/audio_decoder.h"
#include "player/playback/read_ahead.h"
#include "player/sync/sound_gate.h"
#include "player/video/video_decoder.h"
#include "player/video/video_player.h"

#include <algorithm>
#include <atomic>

class Stream_Gate : public Sound_Gate {
public:
    // Farther than any muxer stores sound from its pictures.
    static constexpr std::int64_t interleave_reach_ms = 3000;

    Stream_Gate(const Video_Player* pictures, const Video_Decoder* video, const Audio_Decoder* sound,
                const Read_Ahead* read_ahead)
        : pictures(pictures), video(video), sound(sound), read_ahead(read_ahead)
    {
    }

    // Read in this order: the demux thread moves the read times before it
    // hands that packet over; a decoder stores what it decoded before it
    // says it is idle.
    Sound_Allowance allowance() const override
    {
        const bool ended = at_end.load();
        const std::int64_t pictures_read = pictures_read_until.load();
        const std::int64_t newest_read = std::max(pictures_read, sound_read_until.load());
        const bool held = read_ahead->is_full();
        const bool sound_stored = sound->is_idle();
        const bool pictures_out = video->is_idle();
        Sound_Allowance allowed;
        if (pictures->get_queued_count() > 0 || (pictures_out && (ended || held)))
            allowed.play_until = Sound_Allowance::no_limit;
        else if (pictures_out)
            allowed.play_until = pictures_read;
        if (!sound_stored)
            return allowed;
        if (ended)
            allowed.silent_until = Sound_Allowance::no_limit;
        else if (held)
            allowed.silent_until = newest_read;
        else if (pictures_read != Sound_Allowance::none)
            allowed.silent_until = pictures_read - interleave_reach_ms;
        return allowed;
    }

    // Nothing read yet: a stream opens, or a stop closed its paths.
    void reset()
    {
        at_end.store(false);
        pictures_read_until.store(Sound_Allowance::none);
        sound_read_until.store(Sound_Allowance::none);
    }
    enum Read { pictures_read, sound_read };
    // A packet of this time (ms, made continuous) was read.
    void note_read(Read stream, std::int64_t ms)
    {
        std::atomic<std::int64_t>& read_until = stream == pictures_read ? pictures_read_until : sound_read_until;
        read_until.store(std::max(read_until.load(), ms));
    }
    // The stream was read to its end and what the decoders held back was
    // handed to them.
    void note_end() { at_end.store(true); }

private:
    const Video_Player* pictures;
    const Video_Decoder* video;
    const Audio_Decoder* sound;
    const Read_Ahead* read_ahead;
    std::atomic<bool> at_end{false};
    std::atomic<std::int64_t> pictures_read_until{Sound_Allowance::none};
    std::atomic<std::int64_t> sound_read_until{Sound_Allowance::none};
};
