#pragma once
// Small FLV files (Sorenson H.263 video, a test picture and a sine tone)
// made with the ffmpeg command-line tool when a test runs, and that tool's
// own decoding of them to compare against.

#include "tests/support/process.h"

#include <string>
#include <vector>

struct Flv_Fixture {
    int width = 320;
    int height = 240;
    std::string frame_rate = "10"; // as ffmpeg reads a rate: "2/5" is a picture every 2.5 s
    double seconds = 1.0;
    double video_delay = 0; // of the seconds, those of sound before the first picture
    bool video = true;
    bool audio = true;
    std::string audio_codec = "pcm_s16le"; // an ffmpeg encoder name
    int sample_rate = 22050;
    int channels = 1;
    int tone_hz = 440;
};

// The ffmpeg tool's path, found on PATH; empty when there is none.
std::string ffmpeg_program();

// Runs ffmpeg with `arguments` after its quiet, non-interactive options.
Program_Result run_ffmpeg(const std::vector<std::string>& arguments);

// Makes `path`; false (with ffmpeg's messages on standard error) when it cannot.
bool make_flv(const std::string& path, const Flv_Fixture& fixture);

// A file whose picture size changes mid-way: `first` followed by the same
// again at second_width x second_height, packets copied as they are.
bool make_flv_changing_size(const std::string& path, const Flv_Fixture& first,
                            int second_width, int second_height);
