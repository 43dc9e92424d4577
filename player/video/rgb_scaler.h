#pragma once
// Bicubic conversion of decoded pictures to packed RGB24 of a given size.
// Each picture is converted from its own size and format, so a stream that
// changes either mid-way is safe.

#include <cstdint>

struct AVFrame;
struct SwsContext;

class Rgb_Scaler {
public:
    Rgb_Scaler() = default;
    ~Rgb_Scaler();
    Rgb_Scaler(const Rgb_Scaler&) = delete;
    Rgb_Scaler& operator=(const Rgb_Scaler&) = delete;

    // Makes (or keeps) the conversion; false when it cannot be made.
    bool prepare(int source_width, int source_height, int source_format,
                 int output_width, int output_height);
    // Converts the whole picture into `out` (output_width * 3 bytes a row,
    // rows back to back); false when no conversion can be made for it.
    bool scale(const AVFrame* picture, std::uint8_t* out, int output_width, int output_height);
    void reset();

private:
    // The conversion writes its rows in blocks that may pass a row's end,
    // so it writes here (rows and end padded by FFmpeg) and rows are copied
    // out.
    bool ensure_padded_frame(int width, int height);

    SwsContext* context = nullptr;
    AVFrame* padded = nullptr;
};
