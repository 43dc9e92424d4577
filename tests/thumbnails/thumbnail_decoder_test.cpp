// The decoder gives each picture at the size the result list draws it,
// looking as the whole picture does, within each format's bounds.

#include "service/media_files.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/thumbnail_samples.h"
#include "tests/thumbnails/plain_decode.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr Picture_Size ROOM{133, 97};
constexpr int CELLS = 4;

// Each cell of a grid over `picture` is the colour of the same cell over
// `whole`, within `levels`: the picture is the whole one, shrunk.
void expect_looks_like(const Rgb_Picture& picture, const Rgb_Picture& whole, double levels)
{
    ASSERT_FALSE(picture.rgb.empty());
    ASSERT_FALSE(whole.rgb.empty());
    for (int row = 0; row < CELLS; ++row)
        for (int column = 0; column < CELLS; ++column) {
            const Mean_Colour shown = cell_mean(picture.rgb.data(), picture.width, picture.height, CELLS, column, row);
            const Mean_Colour meant = cell_mean(whole.rgb.data(), whole.width, whole.height, CELLS, column, row);
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            EXPECT_NEAR(shown.red, meant.red, levels);
            EXPECT_NEAR(shown.green, meant.green, levels);
            EXPECT_NEAR(shown.blue, meant.blue, levels);
        }
}

Rgb_Picture decoded(const std::string& body)
{
    Rgb_Picture picture;
    EXPECT_TRUE(decode_thumbnail(body, ROOM, picture));
    return picture;
}

void append_le(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void append_be(std::string& bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// The signature and header of a PNG of `width` × `height`, and nothing
// more.
std::string png_header_of(std::uint32_t width, std::uint32_t height, int depth, int colour_type,
                          bool interlaced = false)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    append_be(png, 13, 4);
    png += "IHDR";
    append_be(png, width, 4);
    append_be(png, height, 4);
    png += std::string{static_cast<char>(depth), static_cast<char>(colour_type), 0, 0, interlaced ? '\x01' : '\0'};
    append_be(png, 0, 4); // CRC, not read
    return png;
}

// A GIF whose screen is `screen` × `screen`, with one frame of
// `frame` × `frame` at (`left`, 0).
std::string gif_of_screen(std::uint32_t screen, std::uint32_t frame, std::uint32_t left = 0)
{
    std::string gif = "GIF89a";
    append_le(gif, screen, 2);
    append_le(gif, screen, 2);
    gif += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);
    gif += ',';
    append_le(gif, left, 2);
    append_le(gif, 0, 2);
    append_le(gif, frame, 2);
    append_le(gif, frame, 2);
    gif += std::string("\x00\x02\x02\x44\x01\x00;", 7); // one pixel's data
    return gif;
}

std::string bmp_header_of(std::uint32_t side)
{
    std::string bmp = "BM" + std::string(12, '\0');
    append_le(bmp, 40, 4);
    append_le(bmp, side, 4);
    append_le(bmp, side, 4);
    return bmp;
}

} // namespace

TEST(Thumbnail_Decoder, APictureLargerThanItsRoomIsShrunkToFitKeepingItsShape)
{
    struct Case {
        std::uint32_t width, height;
        int drawn_width, drawn_height;
    };
    const Case cases[] = {
        {120, 90, 120, 90},  {133, 97, 133, 97},    {1, 1, 1, 1},         {134, 97, 133, 96},
        {133, 98, 132, 97},  {480, 360, 129, 97},   {320, 240, 129, 97},  {1024, 1024, 97, 97},
        {200, 97, 133, 65},  {1024, 1, 133, 1},     {1, 1024, 1, 97},     {266, 194, 133, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture_Size drawn = drawn_size(c.width, c.height, ROOM);
        EXPECT_EQ(drawn.width, c.drawn_width);
        EXPECT_EQ(drawn.height, c.drawn_height);
    }
}

TEST(Thumbnail_Decoder, EachFormatIsDecodedAtTheSizeDrawnAndLooksAsTheWholePictureDoes)
{
    // JPEG sizes the decoder reduces by 2, 4 and 8 before the last
    // scaling, and sizes that do not divide.
    const std::vector<std::pair<int, int>> jpeg_sizes = {{1024, 1024}, {1023, 769}, {480, 360}, {258, 194},
                                                         {300, 37},    {37, 300},   {120, 90}};
    for (const auto& [width, height] : jpeg_sizes)
        for (Sample_Format format : {Sample_Format::JPEG_BASELINE_420, Sample_Format::JPEG_BASELINE_444}) {
            SCOPED_TRACE("JPEG " + std::to_string(width) + "x" + std::to_string(height));
            const std::string body = encoded_sample(format, width, height);
            const Rgb_Picture picture = decoded(body);
            const Picture_Size drawn =
                drawn_size(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), ROOM);
            EXPECT_EQ(picture.width, drawn.width);
            EXPECT_EQ(picture.height, drawn.height);
            if (drawn.width >= 8 * CELLS && drawn.height >= 8 * CELLS) // cells of a few pixels differ
                expect_looks_like(picture, plain_decode(body, "mjpeg"), 8);
        }
    struct Case {
        const char* what;
        std::string body;
        const char* codec;
    };
    const Case cases[] = {
        {"8-bit PNG", encoded_sample(Sample_Format::PNG_RGB, 300, 200), "png"},
        {"16-bit RGBA PNG", encoded_sample(Sample_Format::PNG_RGBA64, 300, 200), "png"},
        {"interlaced PNG", encoded_sample(Sample_Format::PNG_RGBA64_INTERLACED, 300, 200), "png"},
        {"progressive JPEG", progressive_jpeg_sample(300, 200, 3), "mjpeg"},
        {"grey progressive JPEG", progressive_jpeg_sample(300, 200, 1), "mjpeg"},
        {"GIF", encoded_sample(Sample_Format::GIF, 300, 200), "gif"},
        {"24-bit BMP", encoded_sample(Sample_Format::BMP_RGB, 300, 200), "bmp"},
        {"8-bit BMP", encoded_sample(Sample_Format::BMP_PALETTE, 300, 200), "bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb_Picture picture = decoded(c.body);
        EXPECT_EQ(picture.width, 133);
        EXPECT_EQ(picture.height, 89);
        expect_looks_like(picture, plain_decode(c.body, c.codec), 8);
    }
    // And as the picture it was made from: colours and orientation kept.
    const Rgb_Picture picture = decoded(encoded_sample(Sample_Format::PNG_RGB, 300, 200));
    for (int row = 0; row < CELLS; ++row)
        for (int column = 0; column < CELLS; ++column) {
            const Mean_Colour shown = cell_mean(picture.rgb.data(), picture.width, picture.height, CELLS, column, row);
            const Mean_Colour meant = test_picture_cell_mean(300, 200, CELLS, column, row);
            EXPECT_NEAR(shown.red, meant.red, 8);
            EXPECT_NEAR(shown.green, meant.green, 8);
            EXPECT_NEAR(shown.blue, meant.blue, 8);
        }
}

TEST(Thumbnail_Decoder, AJpegLargerThanItsRoomIsDecodedSmallerByItsDecoder)
{
    // Halved while it stays at least as large as drawn, up to eight times.
    struct Case {
        int width, height;
        int decoded_width, decoded_height;
    };
    const Case cases[] = {
        {1024, 1024, 128, 128}, {1023, 769, 256, 193}, {480, 360, 240, 180},
        {266, 194, 133, 97},    {200, 150, 200, 150},  {120, 90, 120, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Rgb_Picture picture = decoded(encoded_sample(Sample_Format::JPEG_BASELINE_420, c.width, c.height));
        EXPECT_EQ(picture.decoded.width, c.decoded_width);
        EXPECT_EQ(picture.decoded.height, c.decoded_height);
    }
    // Other formats are decoded whole.
    const Rgb_Picture png = decoded(encoded_sample(Sample_Format::PNG_RGB, 480, 360));
    EXPECT_EQ(png.decoded.width, 480);
    EXPECT_EQ(png.decoded.height, 360);
}

TEST(Thumbnail_Decoder, TheServicesThumbnailsLookAsTheyDoDecodedWhole)
{
    const Media_Store media(CORVID_SERVICE_MEDIA_DIR);
    for (const Media_Thumbnail& thumbnail : media_thumbnails()) {
        SCOPED_TRACE(thumbnail.file);
        const std::shared_ptr<const std::string> body = media.bytes(thumbnail.file);
        ASSERT_TRUE(body);
        const Rgb_Picture picture = decoded(*body);
        const Picture_Size drawn = drawn_size(static_cast<std::uint32_t>(thumbnail.width),
                                              static_cast<std::uint32_t>(thumbnail.height), ROOM);
        EXPECT_EQ(picture.width, drawn.width);
        EXPECT_EQ(picture.height, drawn.height);
        expect_looks_like(picture, plain_decode(*body, "mjpeg"), 8);
    }
}

TEST(Thumbnail_Decoder, AGifIsItsScreenWithItsFramesWithinIt)
{
    const Picture_Header header = read_picture_header(gif_of_screen(40, 1));
    EXPECT_EQ(header.format, Picture_Format::GIF);
    EXPECT_EQ(header.width, 40u);
    EXPECT_EQ(header.height, 40u);
    const Rgb_Picture picture = decoded(gif_of_screen(40, 1));
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 40);
    for (const std::string& outside : {gif_of_screen(40, 41), gif_of_screen(40, 10, 31), gif_of_screen(1, 65535)}) {
        EXPECT_EQ(read_picture_header(outside).format, Picture_Format::UNKNOWN);
        Rgb_Picture refused;
        EXPECT_FALSE(decode_thumbnail(outside, ROOM, refused));
    }
}

TEST(Thumbnail_Decoder, EachFormatHasItsOwnBound)
{
    auto accepted = [](const std::string& body) { return thumbnail_header_acceptable(read_picture_header(body)); };
    const auto side = [](std::uint64_t pixels) { return static_cast<std::uint32_t>(square_side_within(pixels)); };
    // A PNG by the bytes its rows inflate to: those of 1024 × 512 RGB, or
    // of the service's largest thumbnail in any depth; 16-bit RGBA
    // squares less than half as large.
    EXPECT_TRUE(accepted(png_header_of(1024, 512, 8, 2)));
    EXPECT_FALSE(accepted(png_header_of(1024, 513, 8, 2)));
    EXPECT_TRUE(accepted(png_header_of(480, 360, 16, 6)));
    EXPECT_TRUE(accepted(png_header_of(480, 360, 16, 6, true)));
    std::uint32_t rgba64 = 1;
    while (accepted(png_header_of(rgba64 + 1, rgba64 + 1, 16, 6)))
        ++rgba64;
    EXPECT_LT(std::uint64_t{rgba64} * rgba64 * 8, THUMBNAIL_PNG_ROW_BYTES_MAX);
    EXPECT_GT(std::uint64_t{rgba64 + 1} * (rgba64 + 1) * 8, THUMBNAIL_PNG_ROW_BYTES_MAX);
    EXPECT_LT(rgba64, 512u);
    // A progressive JPEG by its pixels, a sequential one by its sides.
    Jpeg_Plan plan;
    plan.components = {{1, 1}};
    plan.coefficient = [](int, int, int, int) { return 0; };
    for (bool progressive : {false, true}) {
        plan.progressive = progressive;
        plan.scans = progressive ? std::vector<Jpeg_Scan>{{{0}, 0, 0, 0, 0}} : std::vector<Jpeg_Scan>{};
        const std::uint32_t largest = progressive ? side(THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX) : THUMBNAIL_SIDE_MAX;
        plan.width = plan.height = static_cast<int>(largest);
        EXPECT_TRUE(accepted(write_jpeg(plan))) << progressive;
        plan.width = plan.height = static_cast<int>(largest) + 1;
        EXPECT_FALSE(accepted(write_jpeg(plan))) << progressive;
    }
    // A GIF by its screen, a BMP by its sides.
    EXPECT_TRUE(accepted(gif_of_screen(THUMBNAIL_SIDE_MAX, 1)));
    EXPECT_FALSE(accepted(gif_of_screen(THUMBNAIL_SIDE_MAX + 1, 1)));
    EXPECT_TRUE(accepted(bmp_header_of(THUMBNAIL_SIDE_MAX)));
    EXPECT_FALSE(accepted(bmp_header_of(THUMBNAIL_SIDE_MAX + 1)));
}
