#pragma once
// A numbered file played through SDL's disk driver, which writes what the
// device is given to a file in real time: the play, and what was heard.

#include "tests/support/heard_sound.h"
#include "tests/support/numbered_video.h"

#include <chrono>
#include <string>

struct Heard_Play {
    Numbered_Play play;
    Heard_Sound sound;
};

// play_numbered_video, heard.
Heard_Play play_numbered_video_heard(const Numbered_Video& video, std::chrono::seconds limit);
// play_numbered_address, heard.
Heard_Play play_numbered_address_heard(const Numbered_Video& video, const std::string& address,
                                       std::chrono::seconds limit);
