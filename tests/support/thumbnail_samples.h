#pragma once
// Thumbnail bodies made in the tests and the benchmark, without the
// toolkit: honest pictures written by FFmpeg's encoders (or by
// jpeg_writer.h, for what they cannot write) from one test picture, and
// JPEGs of every kind at the decoding bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The test picture: colours that change smoothly across it (red from left
// to right, green from top to bottom) with some detail, as a photo has.
// 16 bits a channel, opaque, rows top down.
std::vector<std::uint16_t> test_picture_rgba64(int width, int height);
// The mean red, green and blue (0 to 255) of the cell (`column`, `row`)
// of a `cells` × `cells` grid laid over packed RGB24.
struct Mean_Colour {
    double red = 0, green = 0, blue = 0;
};
Mean_Colour cell_mean(const std::uint8_t* rgb, int width, int height, int cells, int column, int row);
// The same for the test picture itself.
Mean_Colour test_picture_cell_mean(int width, int height, int cells, int column, int row);

enum class Sample_Format {
    PNG_RGB,                 // 8 bits a channel
    PNG_RGBA64,              // 16 bits a channel, with alpha
    PNG_RGBA64_INTERLACED,   // the same, Adam7
    JPEG_BASELINE_420,       // FFmpeg's JPEG encoder, high quality
    JPEG_BASELINE_444,
    GIF,                     // 256 colours
    BMP_RGB,                 // 24 bits a pixel
    BMP_PALETTE,             // 8 bits a pixel
};
// The test picture of `width` × `height` as FFmpeg's encoder writes it.
std::string encoded_sample(Sample_Format format, int width, int height);

// A progressive JPEG of `colours` components (1, 3, or 4 for CMYK) at
// 4:4:4, with libjpeg's progression (for 3; one DC and one AC scan of each
// component otherwise): smooth block means with some detail.
std::string progressive_jpeg_sample(int width, int height, int colours);

// The costliest JPEG the walk accepts at the size bound: 4:4:4, nearly
// the most scans, every coefficient band coded at the coarsest point
// transform and refined a bit at a time to the last, each refinement a
// pass over every block's coefficients for a few bits of data.
std::string costliest_jpeg();

// A 64 × 64 JPEG with `count` more Huffman tables of 256 codes each (two
// of its own), in segments of `per_segment` tables, before its scan.
std::string jpeg_with_huffman_tables(int count, int per_segment);

// A GIF of `frames` frames of `width` × `height`, two colours, whose image
// data repeats "clear, pixel": the most work its decoder does for a pixel.
std::string gif_of(int width, int height, int frames = 1);
// Where the first frame's image descriptor of a gif_of() starts.
constexpr size_t GIF_FIRST_FRAME = 13 + 6;

// A PNG chunk: length, type, data and checksum.
std::string png_chunk(const std::string& type, const std::string& data);
// The test picture as an 8-bit RGB PNG whose image data starts with
// `blocks` deflate blocks that each define code tables and hold nothing
// (under 12 bytes each), before the rows as FFmpeg's encoder wrote them.
std::string png_of_empty_blocks(int width, int height, int blocks);

struct Sample_Picture {
    std::string what;
    std::string body;
    bool decoded; // a picture comes out of it; refused otherwise
};

// The side of the largest square of at most `pixels` pixels, within
// THUMBNAIL_SIDE_MAX.
int square_side_within(std::uint64_t pixels);

// The side of the largest square PNG of that depth and colour type whose
// rows the bound allows.
int png_side_within_bound(int depth, int colour_type, bool interlaced);

// Honest pictures at each format's bound (the largest square it allows),
// and the costliest JPEG and PNG allowed: each decodes or is refused within the
// decoding bounds.
std::vector<Sample_Picture> pictures_at_the_bound();
