#pragma once
// The time a video player presents its pictures against.

class Media_Clock {
public:
    virtual ~Media_Clock() = default;
    // Milliseconds of the stream heard by now; 0 while not playing.
    virtual int presentation_ms() = 0;
};
