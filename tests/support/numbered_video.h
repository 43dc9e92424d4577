#pragma once
// A file whose pictures carry their own number, played to its end by the
// player's engine on a screen that reads the number of each picture drawn
// and the sound clock at that moment: how a play's pictures follow its
// sound, for the sync test and its benchmark.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

constexpr int numbered_frame_rate = 30;
constexpr int numbered_seconds = 3;
constexpr int numbered_pictures = numbered_frame_rate * numbered_seconds;

struct Numbered_Video {
    std::string path; // empty when ffmpeg could not make it
    // When its pictures start, in ms: not 0 when the muxer shifted every
    // stream by the mp3 encoder's priming samples.
    int start_ms = -1;
};

// 320x240 at 30 pictures a second for 3 s with mp3 sound (44100 Hz
// stereo), made once per process: picture N shows N in binary as black and
// white stripes.
const Numbered_Video& numbered_video();

struct Shown_Picture {
    int number;
    int clock_ms;
    int ahead_ms; // the picture's time in the file minus the clock
};

struct Numbered_Play {
    bool ended = false; // by itself, within the limit
    int opened = 0;     // reports of an opened stream
    std::vector<std::uint64_t> ended_generations;
    std::uint64_t generation = 0; // of the play asked for
    std::vector<Shown_Picture> shown;
    int presented = 0; // the video player's counts at the end: shown or dropped
    int dropped = 0;
};

// Plays `video` to its end (or `limit`) in an engine of its own, then stops.
Numbered_Play play_numbered_video(const Numbered_Video& video, std::chrono::seconds limit);

// Whether a picture `ahead_ms` ahead of the sound is within [-10, +20] ms.
bool shown_in_time(int ahead_ms);
