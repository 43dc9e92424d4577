#pragma once
// The time a video player presents its pictures against.

class Media_Clock {
public:
    virtual ~Media_Clock() = default;
    // Milliseconds of the stream played so far; 0 while not playing.
    virtual int get_clock_ms() = 0;
};
