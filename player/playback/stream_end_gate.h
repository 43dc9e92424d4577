#pragma once
// What an audio player's sound waits for: the video player's queued
// pictures while the stream still has pictures to come. Once the video has
// given out its last picture, the sound still in the ring plays out instead
// of waiting for a picture that never comes.

#include "player/sync/picture_gate.h"

#include <atomic>

class Stream_End_Gate : public Picture_Gate {
public:
    explicit Stream_End_Gate(const Picture_Gate* pictures) : pictures(pictures) {}

    int get_queued_count() const override
    {
        return pictures_ended.load() ? 1 : pictures->get_queued_count();
    }

    // From the demux thread: true once the last picture was handed over,
    // false again when a stream opens or stops.
    void set_pictures_ended(bool ended) { pictures_ended.store(ended); }

private:
    const Picture_Gate* pictures;
    std::atomic<bool> pictures_ended{false};
};
