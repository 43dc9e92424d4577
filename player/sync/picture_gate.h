#pragma once
// player/sync: how sound and pictures keep time with each other: pictures
// follow the sound's clock, and sound waits while no picture is queued.
//
// Sound waits for pictures: an audio player plays only while its video
// player has a picture queued.

class Picture_Gate {
public:
    virtual ~Picture_Gate() = default;
    // Read from the audio device's thread without any lock.
    virtual int get_queued_count() const = 0;
};
