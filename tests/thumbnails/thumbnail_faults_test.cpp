// The ways a hostile service held a thumbnail loader for seconds or
// minutes with a few kilobytes, each made here: every such picture is now
// decoded or refused within a decode's bounds, and so is every honest
// picture at the bounds.

#include "tests/support/decode_cost.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/thumbnail_samples.h"
#include "tests/thumbnails/decode_bounds.h"
#include "tests/thumbnails/plain_decode.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"

#include <array>
#include <gtest/gtest.h>

namespace {

constexpr Picture_Size ROOM{133, 97};

void put_le(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An APP1 Exif segment: a little-endian TIFF header, then one directory of
// `entries` (tag, type, count, value) at offset 8.
std::string exif_segment(const std::vector<std::array<std::uint32_t, 4>>& entries)
{
    std::string data("Exif\0\0II\x2A\0", 10);
    put_le(data, 8, 4);
    put_le(data, static_cast<std::uint32_t>(entries.size()), 2);
    for (const auto& [tag, type, count, value] : entries) {
        put_le(data, tag, 2);
        put_le(data, type, 2);
        put_le(data, count, 4);
        put_le(data, value, 4);
    }
    put_le(data, 0, 4); // no next directory
    return jpeg_segment(0xE1, data);
}

std::string eight_by_eight()
{
    return encoded_sample(Sample_Format::JPEG_BASELINE_420, 8, 8);
}

std::string after_start(const std::string& jpeg, const std::string& segments)
{
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

void expect_decoded(const std::string& body, int width, int height)
{
    Rgb_Picture picture;
    const Decode_Cost cost = cheapest_decode([&] { return decode_thumbnail(body, ROOM, picture); });
    EXPECT_TRUE(cost.decoded);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    expect_within_decode_bounds(cost);
}

void expect_refused(const std::string& body)
{
    Rgb_Picture picture;
    const Decode_Cost cost = cheapest_decode([&] { return decode_thumbnail(body, ROOM, picture); });
    EXPECT_FALSE(cost.decoded);
    expect_within_decode_bounds(cost);
}

} // namespace

// 1. An Exif directory whose entries all point back to itself: FFmpeg's
// decoder followed every pointer down to its depth limit (N = 256 took
// 2.9 s, N = 1000 minutes).
TEST(Thumbnail_Faults, AnExifBlockThatPointsToItselfIsNeverRead)
{
    for (std::uint32_t entries : {256u, 1000u}) {
        SCOPED_TRACE(entries);
        const std::vector<std::array<std::uint32_t, 4>> pointers(entries, {0x8769, 4, 1, 8});
        expect_decoded(after_start(eight_by_eight(), exif_segment(pointers)), 8, 8);
    }
}

// 2. 32 Exif blocks of about 173,000 ASCII tags in all (2 MB): 49 s.
TEST(Thumbnail_Faults, ExifBlocksOfManyTagsAreNeverRead)
{
    constexpr std::uint32_t PER_BLOCK = 5400;
    std::string blocks;
    for (std::uint32_t block = 0; block < 32; ++block) {
        std::vector<std::array<std::uint32_t, 4>> tags;
        for (std::uint32_t i = 0; i < PER_BLOCK; ++i) {
            std::uint32_t tag = 0x100 + (block * PER_BLOCK + i) % 0xFE00;
            if (tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || tag == 0x014A)
                tag = 0xFFFF; // no pointer to another directory
            tags.push_back({tag, 2, 4, 0x00636261}); // "abc"
        }
        blocks += exif_segment(tags);
    }
    const std::string body = after_start(eight_by_eight(), blocks);
    EXPECT_GT(body.size(), 2'000'000u);
    expect_decoded(body, 8, 8);
}

// 3. Tens of thousands of progressive scans behind one stray byte or a
// second start of picture, where the header walk stopped counting and the
// decoder went on: 4 to 7 s.
TEST(Thumbnail_Faults, ScansBehindAStrayByteOrASecondStartAreRefused)
{
    const int side = square_side_within(THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX);
    const std::string picture = progressive_jpeg_sample(side, side, 3);
    const std::string up_to_end = picture.substr(0, picture.size() - 2);
    // An AC table of one code, the longest run of empty blocks, and scans
    // of the first colour that each say that run: every scan a pass over
    // all blocks.
    std::string scans = jpeg_segment(0xC4, std::string("\x11\x01", 2) + std::string(15, '\0') + "\xE0");
    for (int i = 0; i < 30000; ++i)
        scans += jpeg_segment(0xDA, std::string("\x01\x01\x01\x01\x3F\x00", 6)) + "\x7F\xFD";
    for (const std::string& separator : {std::string(1, '\0'), std::string("\xFF\xD8")}) {
        SCOPED_TRACE(separator.size() == 1 ? "behind a stray byte" : "behind a second SOI");
        expect_refused(up_to_end + separator + scans + "\xFF\xD9");
    }
    expect_decoded(picture, ROOM.height, ROOM.height);
}

// 4. A second frame header behind a stray byte: the header check read
// 8 × 8, the decoder made 1024 × 1024.
TEST(Thumbnail_Faults, ASecondFrameHeaderIsRefused)
{
    const std::string small = eight_by_eight();
    const std::string large = encoded_sample(Sample_Format::JPEG_BASELINE_420, 1024, 1024);
    const std::string up_to_scan = small.substr(0, small.find("\xFF\xDA"));
    for (const std::string& separator : {std::string(1, '\0'), std::string()}) {
        SCOPED_TRACE(separator.empty() ? "right after the first" : "behind a stray byte");
        const std::string body = up_to_scan + separator + large.substr(2);
        EXPECT_EQ(plain_decode(body, "mjpeg").width, 1024);
        EXPECT_EQ(read_picture_header(body).format, Picture_Format::UNKNOWN);
        expect_refused(body);
    }
}

// 5. PNG image data of about 185,000 deflate blocks that each define code
// tables and hold nothing (2 MiB), then the rows of a small picture or of
// the most rows allowed: 106 to 170 ms in a Release build, the inflater
// building tables for every block.
TEST(Thumbnail_Faults, ImageDataOfEmptyDeflateBlocksIsRefused)
{
    for (int picture_side : {64, png_side_within_bound(8, 2, false)}) {
        SCOPED_TRACE(picture_side);
        const std::string body = png_of_empty_blocks(picture_side, picture_side, 185'000);
        EXPECT_GT(body.size(), 2'000'000u);
        EXPECT_TRUE(thumbnail_header_acceptable(read_picture_header(body)));
        expect_refused(body);
    }
}

// 6. A second PNG header: the header check read the first, 8 × 8; our
// reader handed both to the decoder, and left it to the decoder to refuse.
TEST(Thumbnail_Faults, ASecondPngHeaderIsRefused)
{
    const std::string small = encoded_sample(Sample_Format::PNG_RGB, 8, 8);
    const size_t header_end = 8 + 12 + 13;
    std::string large = small.substr(16, 13);
    large.replace(0, 8, std::string("\0\0\x04\0\0\0\x04\0", 8));
    const struct {
        const char* what;
        std::string second;
    } cases[] = {{"the same", small.substr(8, header_end - 8)}, {"of 1024 x 1024", png_chunk("IHDR", large)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string body = small.substr(0, header_end) + c.second + small.substr(header_end);
        EXPECT_EQ(read_picture_header(body).width, 8u);
        expect_refused(body);
    }
}

// 7. Honest pictures at the bounds, once 130 to 290 ms (16-bit PNG,
// progressive CMYK JPEG, the most progressive scans, many Huffman tables,
// ordinary 1024 × 1024 JPEG, GIF and BMP): each decoded or refused within
// the bounds, at the size drawn.
TEST(Thumbnail_Faults, HonestPicturesAtTheBoundsDecodeWithinThem)
{
    for (const Sample_Picture& sample : pictures_at_the_bound()) {
        SCOPED_TRACE(sample.what);
        const Picture_Header header = read_picture_header(sample.body);
        if (sample.decoded) {
            const Picture_Size drawn = drawn_size(header.width, header.height, ROOM);
            expect_decoded(sample.body, drawn.width, drawn.height);
        } else {
            expect_refused(sample.body);
        }
    }
}
