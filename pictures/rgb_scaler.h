#pragma once
// Conversion of decoded pictures to packed RGB24 of a given size: the
// player's pictures (bicubic) and the thumbnails (cheaper filters, for
// pictures shrunk once to the size drawn). Each picture is converted from
// its own size and format, so a stream that changes either mid-way is safe.

#include <cstdint>

struct AVFrame;
struct SwsContext;

// FAST_BILINEAR weighs two pixels each way: for a picture shrunk by at
// most half it skips none, and costs about half of BILINEAR, whose filter
// widens with the shrinking.
enum class Rgb_Filter { BICUBIC, BILINEAR, FAST_BILINEAR };

class Rgb_Scaler {
public:
    explicit Rgb_Scaler(Rgb_Filter filter = Rgb_Filter::BICUBIC) : filter(filter) {}
    ~Rgb_Scaler();
    Rgb_Scaler(const Rgb_Scaler&) = delete;
    Rgb_Scaler& operator=(const Rgb_Scaler&) = delete;

    // Makes (or keeps) the conversion; false when it cannot be made.
    bool prepare(int source_width, int source_height, int source_format,
                 int output_width, int output_height);
    // Converts the whole picture into `out` (output_width * 3 bytes a row,
    // rows back to back); false when no conversion can be made for it or
    // it gives fewer rows.
    bool scale(const AVFrame* picture, std::uint8_t* out, int output_width, int output_height);
    void reset();

private:
    // The conversion writes its rows in blocks that may pass a row's end,
    // so it writes here (rows and end padded by FFmpeg) and rows are copied
    // out.
    bool ensure_padded_frame(int width, int height);

    // What the context converts, kept here rather than left to libswscale's
    // cache: that frees a context whose parameters changed and makes one
    // that may take its address, so a new context (whose range is still to
    // be set) could not be told from the one kept.
    struct Conversion {
        int source_width = 0, source_height = 0, source_format = -1;
        int output_width = 0, output_height = 0;
        bool operator==(const Conversion& other) const
        {
            return source_width == other.source_width && source_height == other.source_height &&
                   source_format == other.source_format && output_width == other.output_width &&
                   output_height == other.output_height;
        }
    };

    Rgb_Filter filter;
    SwsContext* context = nullptr;
    Conversion made; // what `context` converts
    AVFrame* padded = nullptr;
};
