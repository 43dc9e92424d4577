#pragma once
// What a sound device was given, as recorded by SDL's disk driver, heard
// as a pure tone: how much of it there is, and where it breaks: a silent
// stretch, or a cut (the tone's phase jumps, as where sound was left out
// or put in).

#include <cstdint>
#include <string>
#include <vector>

struct Sound_Break {
    enum class Kind { silence, cut };
    Kind kind;
    int at_ms;     // from the recording's start
    int length_ms; // a silence's; 0 for a cut
};

struct Heard_Sound {
    int first_ms = -1; // the first sound, from the recording's start; -1: none
    int last_ms = -1;  // the last
    int sound_ms = 0;  // from the first to the last, silences left out
    std::vector<Sound_Break> breaks;
};

// `samples`: 44100 Hz stereo, signed 16-bit, of one tone of `tone_hz`.
Heard_Sound hear_tone(const std::vector<std::int16_t>& samples, int tone_hz);

// The samples of a raw recording in the machine's order; empty when none.
std::vector<std::int16_t> read_recording(const std::string& path);

// "silence of 120 ms at 2040 ms, cut at 3310 ms", or "none".
std::string describe_breaks(const std::vector<Sound_Break>& breaks);
