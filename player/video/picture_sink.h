#pragma once
// Where a video player's present thread hands its pictures. The video
// screen implements it; the engine knows nothing of windows.

#include <cstdint>

class Picture_Sink {
public:
    virtual ~Picture_Sink() = default;

    // Called on the present thread. Must return without waiting for the GUI
    // thread: an implementation copies what it keeps and draws later.
    //
    // pixels: packed RGB24, rows back to back (width * 3 bytes each).
    // clear_first: this is the first picture drawn since the stream opened,
    // so whatever the screen showed before ("Loading") goes first.
    virtual void draw_picture(const std::uint8_t* pixels, int width, int height,
                              bool clear_first) = 0;
};
