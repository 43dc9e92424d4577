#pragma once
// Sound waits for pictures: an audio player plays only while its video
// player has a picture queued.

class Picture_Gate {
public:
    virtual ~Picture_Gate() = default;
    // Read from the audio device's thread without any lock.
    virtual int get_queued_count() const = 0;
};
