#pragma once
// What a picture's header says about it, read before anything is decoded:
// its format and the pixels it would take. A decoder trusts the header and
// allocates what it announces, so a few kilobytes can ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>

enum class Picture_Format { UNKNOWN, PNG, JPEG, GIF, BMP };

struct Picture_Header {
    Picture_Format format = Picture_Format::UNKNOWN;
    std::uint32_t width = 0;  // as decoded: a GIF's screen, which holds its frames
    std::uint32_t height = 0;
    std::uint64_t pixels = 0; // of all frames
    std::uint32_t scans = 0;  // JPEG: its scans, each one more pass over the picture
    bool progressive = false; // JPEG: its scans refine the picture one after another
    std::uint64_t row_bytes = 0; // PNG: what its image data inflates to
};

// The header of the picture `body` holds. UNKNOWN for a format not
// listed, and for a header cut short or broken before its dimensions.
Picture_Header read_picture_header(const std::string& body);

// A thumbnail is never wider or taller than this (real ones are 120 × 90
// and 320 × 240, 480 × 360 at the most), and its frames hold no more
// pixels than a few such.
constexpr std::uint32_t THUMBNAIL_SIDE_MAX = 1024;
constexpr std::uint64_t THUMBNAIL_PIXELS_MAX = 4 * 1024 * 1024;
// Within those, what a decode costs follows what its decoder does with
// the whole picture (bench/thumbnail_decode measures it). A sequential
// JPEG is decoded at a half to an eighth of its size, and a GIF's or a
// BMP's pixels are copied once or twice, all within a few tens of
// milliseconds at 1024 × 1024. But a progressive JPEG's coefficients are
// all held and refined before its picture is made, whatever the size
// shown, so it may have half those pixels; and a PNG's rows are inflated,
// held and unfiltered whole, so its bound is on their bytes: those of a
// 1024 × 512 RGB picture (1.5 MiB), or of the service's largest
// thumbnail (480 × 360) in any colour type and depth.
constexpr std::uint64_t THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX = 1024 * 512;
constexpr std::uint64_t THUMBNAIL_PNG_ROW_BYTES_MAX = 512 * (1 + 1024 * 3);
// A JPEG's decoder passes over the whole picture at every scan, so their
// number bounds its work as much as the size does. A sequential picture
// codes each colour once (thumbnail_jpeg.cpp holds it to that), in one
// scan or one a colour; a progressive one has about ten scans (libjpeg's
// progression), a few dozen at the most any encoder writes. Nothing in
// FFmpeg limits them; libjpeg-turbo advises a decoder of untrusted
// pictures to (its djpeg -maxscans and the TurboJPEG scan limit, against
// pictures of thousands of empty scans that cost a second each and more).
constexpr std::uint32_t THUMBNAIL_PROGRESSIVE_SCANS_MAX = 100;

// True for a header whose picture may be decoded as a thumbnail.
bool thumbnail_header_acceptable(const Picture_Header& header);
