#pragma once
// A numbered file played through SDL's disk driver, which writes what the
// device is given to a file in real time: the play, and what was heard.

#include "tests/support/heard_sound.h"
#include "tests/support/numbered_video.h"

#include <chrono>

struct Heard_Play {
    Numbered_Play play;
    Heard_Sound sound;
};

Heard_Play play_numbered_video_heard(const Numbered_Video& video, std::chrono::seconds limit);
