#pragma once
// When an audio player's sound waits for a picture. It waits while no
// picture is queued, so that it starts with the first picture and holds
// back when decoding falls behind; but never when no picture can come
// until the sound moves on:
// - the video has given out its last picture (the stream's end), so the
//   sound still in the ring plays out;
// - the video path is empty while the demux thread waits for room in the
//   sound's packet queue. That queue drains only as the ring does, and the
//   ring only as the sound plays: waiting for a picture there would close a
//   cycle of waits that nothing breaks. Playing lets the demuxer reach the
//   next picture. It happens when the ring fills before the demuxer reaches
//   the next picture: pictures far apart, or pictures presented while
//   paused or dropped by a resize.

#include "player/audio/audio_decoder.h"
#include "player/sync/picture_gate.h"
#include "player/video/video_decoder.h"

#include <atomic>

class Sound_Gate : public Picture_Gate {
public:
    Sound_Gate(const Picture_Gate* pictures, const Video_Decoder* video, const Audio_Decoder* sound)
        : pictures(pictures), video(video), sound(sound)
    {
    }

    // The audio device's thread, without a lock. Read in this order: the
    // demux thread pushed any video packet before it began to wait, and the
    // video decoder queued a picture before it went idle.
    int get_queued_count() const override
    {
        if (pictures_ended.load())
            return 1;
        const bool demuxer_held_by_sound = sound->is_push_waiting();
        const bool video_empty = video->is_idle();
        const int queued = pictures->get_queued_count();
        return queued == 0 && video_empty && demuxer_held_by_sound ? 1 : queued;
    }

    // From the demux thread: true once the last picture was handed over,
    // false again when a stream opens or stops.
    void set_pictures_ended(bool ended) { pictures_ended.store(ended); }

private:
    const Picture_Gate* pictures;
    const Video_Decoder* video;
    const Audio_Decoder* sound;
    std::atomic<bool> pictures_ended{false};
};
