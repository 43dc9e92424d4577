#pragma once
// The time a video player presents its pictures against.

#include <cstdint>

class Media_Clock {
public:
    virtual ~Media_Clock() = default;
    // Milliseconds of the stream heard by now, from the file's start.
    virtual std::int64_t presentation_ms() = 0;
    // A paused clock stands, and so do the pictures: none comes due.
    virtual bool is_paused() { return false; }
};
