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
    std::uint64_t pixels = 0; // of all frames that a decoder reads
};

// The header of the picture `body` holds. UNKNOWN for a format not
// listed, and for a header cut short or broken before its dimensions.
Picture_Header read_picture_header(const std::string& body);

// A thumbnail is never wider or taller than this (real ones are 120 × 90
// and 320 × 240), and its frames hold no more pixels than a few such.
constexpr std::uint32_t THUMBNAIL_SIDE_MAX = 1024;
constexpr std::uint64_t THUMBNAIL_PIXELS_MAX = 4 * 1024 * 1024;

// True for a header whose picture may be decoded as a thumbnail.
bool thumbnail_header_acceptable(const Picture_Header& header);
