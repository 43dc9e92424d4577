#pragma once
// Converts decoded sound of any rate, layout and sample format to the
// device's format (44100 Hz, signed 16-bit native order, stereo). SDL's own
// conversion cannot turn most stream rates into 44100 Hz correctly.

#include <cstdint>

struct AVFrame;
struct SwrContext;

class Audio_Resampler {
public:
    Audio_Resampler() = default;
    ~Audio_Resampler();
    Audio_Resampler(const Audio_Resampler&) = delete;
    Audio_Resampler& operator=(const Audio_Resampler&) = delete;

    // Converts `frame` into at most `capacity` device frames at `out` and
    // returns how many were written; what did not fit is kept and comes out
    // of the next calls with a null frame. -1 when the conversion fails.
    int convert(const AVFrame* frame, std::uint8_t* out, int capacity);

    // Forgets the kept sound and the input format (a new stream follows).
    void reset();

private:
    bool configure_for(const AVFrame* frame);

    SwrContext* context = nullptr;
    int input_rate = 0;
    int input_format = -1;
    int input_channels = 0;
    std::uint64_t input_mask = 0;
};
