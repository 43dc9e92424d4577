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
    std::uint32_t width = 0;  // the largest of any frame (GIF)
    std::uint32_t height = 0;
    std::uint64_t pixels = 0; // of all frames
    std::uint32_t scans = 0;  // JPEG: its scans, each one more pass over the picture
    bool progressive = false; // JPEG: its scans refine the picture one after another
};

// The header of the picture `body` holds. UNKNOWN for a format not
// listed, and for a header cut short or broken before its dimensions.
Picture_Header read_picture_header(const std::string& body);

// A thumbnail is never wider or taller than this (real ones are 120 × 90
// and 320 × 240), and its frames hold no more pixels than a few such.
constexpr std::uint32_t THUMBNAIL_SIDE_MAX = 1024;
constexpr std::uint64_t THUMBNAIL_PIXELS_MAX = 4 * 1024 * 1024;
// A JPEG's decoder passes over the whole picture at every scan, so their
// number bounds its work as much as the size does. A sequential picture
// has one scan for all its colours or one for each (four at most); a
// progressive one about ten (libjpeg's progression), a few dozen at the
// most any encoder writes. Nothing in FFmpeg limits them; libjpeg-turbo
// advises a decoder of untrusted pictures to (its djpeg -maxscans and the
// TurboJPEG scan limit, against pictures of thousands of empty scans that
// cost a second each and more). 100 keeps a 1024 × 1024 picture's decode
// within a few milliseconds.
constexpr std::uint32_t THUMBNAIL_SEQUENTIAL_SCANS_MAX = 4;
constexpr std::uint32_t THUMBNAIL_PROGRESSIVE_SCANS_MAX = 100;

// True for a header whose picture may be decoded as a thumbnail.
bool thumbnail_header_acceptable(const Picture_Header& header);
