#pragma once
// How far one stream's sound may play, from what its demux thread has read
// and what its decoders still hold.
//
// Time order holds within one stream of a file, not across its streams:
// the sound of a time may be stored seconds before or after its pictures.
// How far apart a file stores them is measured as it is read: each packet
// is compared with the newest time read of the other stream. The reach of
// the interleaving is the farthest measured, plus `reach_margin_ms`, and
// at least `interleave_reach_ms`. So:
// - The sound waits for its pictures only while none is queued and more
//   may come before the clock: up to the newest picture read, or the
//   sound read less the pictures' reach, whichever is later. Beyond the
//   reach no picture can come any more, so sound that has been read plays
//   on where the pictures have none (they end early, start late, or lie
//   far apart).
// - Where the stored sound runs out, the stream's own packets say whether
//   it has sound there: the audio decoder places the next sound read at its
//   time, with silence before it. Until that sound is read, the clock runs
//   on through silence only up to where no interleaving reaches: the
//   pictures read, less the sound's reach. So sound that ended early plays
//   out as silence, while sound still to be read is waited for.
// - At the end of the file, once its sound is stored, and when the
//   read-ahead's byte bound holds the demuxer, nothing more comes until the
//   clock moves: it runs on.
// - A piece of sound the audio decoder holds for the word of the sound
//   after it waits only while sound can still come: once no sound before
//   its end can (as for the silence above), it is settled.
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

class Stream_Gate : public Sound_Gate, public Sound_Arrival {
public:
    // Farther than a muxer that interleaves well stores sound from its
    // pictures.
    static constexpr std::int64_t interleave_reach_ms = 3000;
    // Added to the distance measured: the packets read next may lie a
    // little farther apart than any read so far.
    static constexpr std::int64_t reach_margin_ms = 1000;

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
        const std::int64_t sound_read = sound_read_until.load();
        const bool held = read_ahead->is_full();
        const bool sound_stored = sound->is_idle();
        const bool pictures_out = video->is_idle();
        Sound_Allowance allowed;
        if (pictures->get_queued_count() > 0 || (pictures_out && (ended || held)))
            allowed.play_until = Sound_Allowance::no_limit;
        else if (pictures_out)
            allowed.play_until = std::max(pictures_read, less(sound_read, reach(pictures_stored_late)));
        // At the byte bound nothing more is read until the clock moves, and
        // the audio decoder may hold a piece for sound that comes later.
        if (held && !ended)
            allowed.silent_until = std::max(pictures_read, sound_read);
        else if (sound_stored)
            allowed.silent_until = ended ? Sound_Allowance::no_limit : no_sound_before(pictures_read);
        return allowed;
    }

    std::int64_t sound_complete_until() const override
    {
        if (at_end.load() || read_ahead->is_full())
            return Sound_Allowance::no_limit;
        return no_sound_before(pictures_read_until.load());
    }

    // Nothing read yet: a stream opens, or a stop closed its paths.
    void reset()
    {
        at_end.store(false);
        pictures_read_until.store(Sound_Allowance::none);
        sound_read_until.store(Sound_Allowance::none);
        pictures_stored_late.store(0);
        sound_stored_late.store(0);
    }
    enum Read { pictures_read, sound_read };
    // A packet of this time (ms on the file's timeline) was read. On the
    // demux thread only.
    void note_read(Read stream, std::int64_t ms)
    {
        const bool is_pictures = stream == pictures_read;
        std::atomic<std::int64_t>& read_until = is_pictures ? pictures_read_until : sound_read_until;
        const std::int64_t other_read = (is_pictures ? sound_read_until : pictures_read_until).load();
        std::atomic<std::int64_t>& stored_late = is_pictures ? pictures_stored_late : sound_stored_late;
        if (other_read != Sound_Allowance::none)
            stored_late.store(std::max(stored_late.load(), other_read - ms));
        read_until.store(std::max(read_until.load(), ms));
    }
    // The stream was read to its end and what the decoders held back was
    // handed to them.
    void note_end() { at_end.store(true); }

private:
    // No sound can come before the pictures read less the sound's reach.
    std::int64_t no_sound_before(std::int64_t pictures_read) const
    {
        return less(pictures_read, reach(sound_stored_late));
    }
    static std::int64_t reach(const std::atomic<std::int64_t>& stored_late)
    {
        return std::max(interleave_reach_ms, stored_late.load() + reach_margin_ms);
    }
    // A read time less a reach; none stays none.
    static std::int64_t less(std::int64_t read, std::int64_t reach)
    {
        return read == Sound_Allowance::none ? read : read - reach;
    }

    const Video_Player* pictures;
    const Video_Decoder* video;
    const Audio_Decoder* sound;
    const Read_Ahead* read_ahead;
    std::atomic<bool> at_end{false};
    std::atomic<std::int64_t> pictures_read_until{Sound_Allowance::none};
    std::atomic<std::int64_t> sound_read_until{Sound_Allowance::none};
    // How far behind the other stream's newest time read each stream's
    // packets have been read, at most, in ms.
    std::atomic<std::int64_t> pictures_stored_late{0};
    std::atomic<std::int64_t> sound_stored_late{0};
};
