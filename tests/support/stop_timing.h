#pragma once
// What a stop of the player's engine costs when its read-ahead is full:
// files heavy to decode whose sound is stored long after the pictures of
// its time, so that the demuxer queues many megabytes of pictures before
// it reaches the sound it needs, and plays of them stopped at a chosen
// moment, the stop timed.

#include <chrono>
#include <cstdint>
#include <string>

// `seconds` of 1280x720 pictures, 30 a second, at 5 Mbit/s (Sorenson H.263
// of a test pattern with noise, which the encoder cannot make smaller),
// with mp3 sound (44100 Hz stereo) whose tags are stored `sound_later_ms`
// after the pictures of their time, all but the first: that one follows
// the first picture, where FFmpeg finds the file's sound when it opens it
// (it reads 5 MB to find a file's streams, less than 20 s of these
// pictures). False (with ffmpeg's messages on standard error) when it
// cannot be made.
bool make_heavy_video(const std::string& path, int seconds, int sound_later_ms);

struct Stop_Moment {
    const char* name;
    // Playing: stopped once the clock has reached this.
    int play_ms = 0;
    // Instead: opened paused, and stopped once the read-ahead has filled
    // (what the demuxer holds has stood still for a while).
    bool paused = false;
};

struct Timed_Stop {
    bool reached = false;          // the play got to its moment within the limit
    double stop_ms = 0;            // what stop() took
    // The pictures waiting to be decoded at the stop: their bytes, and the
    // stream time from the first to the last.
    std::int64_t queued_bytes = 0;
    std::int64_t queued_ms = 0;
};

// Plays `path` in an engine of its own, without a screen, until `moment`
// (or `limit`), then times its stop.
Timed_Stop time_stop(const std::string& path, const Stop_Moment& moment, std::chrono::seconds limit);
