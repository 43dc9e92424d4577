// The conversion of decoded pictures to packed RGB writes the picture and
// nothing past it (the picture slots it fills are exactly their size), and
// reads each picture in its own range of values.

#include "pictures/rgb_scaler.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct Size {
    int width;
    int height;
};

// A grey YUV 4:2:0 picture, as the video decoders give them (the JPEG
// decoder gives the full-range format).
AVFrame* grey_picture(Size size, AVPixelFormat format = AV_PIX_FMT_YUV420P, std::uint8_t luma = 128)
{
    AVFrame* picture = av_frame_alloc();
    picture->format = format;
    picture->width = size.width;
    picture->height = size.height;
    if (av_frame_get_buffer(picture, 0) < 0)
        av_frame_free(&picture);
    else
        for (int plane = 0; plane < 3; ++plane)
            std::memset(picture->data[plane], plane ? 128 : luma,
                        static_cast<size_t>(picture->linesize[plane]) * (plane ? (size.height + 1) / 2 : size.height));
    return picture;
}

} // namespace

TEST(Rgb_Scaler, WritesThePictureAndNothingPastIt)
{
    constexpr std::uint8_t guard = 0xA5;
    constexpr size_t guard_size = 256;
    const std::vector<std::pair<Size, Size>> cases = {
        {{120, 90}, {120, 90}},   {{320, 240}, {160, 120}}, {{176, 144}, {161, 121}},
        {{320, 240}, {642, 482}}, {{7, 5}, {3, 3}},
    };
    for (const auto& [source, output] : cases) {
        SCOPED_TRACE(std::to_string(source.width) + "x" + std::to_string(source.height) + " -> "
                     + std::to_string(output.width) + "x" + std::to_string(output.height));
        AVFrame* picture = grey_picture(source);
        ASSERT_NE(picture, nullptr);
        const size_t bytes = static_cast<size_t>(output.width) * output.height * 3;
        std::vector<std::uint8_t> slot(bytes + guard_size, guard);
        Rgb_Scaler scaler;
        EXPECT_TRUE(scaler.scale(picture, slot.data(), output.width, output.height));
        av_frame_free(&picture);
        size_t grey = 0;
        for (size_t i = 0; i < bytes; ++i)
            grey += slot[i] > 100 && slot[i] < 156;
        EXPECT_EQ(grey, bytes);
        size_t touched = 0;
        for (size_t i = bytes; i < slot.size(); ++i)
            touched += slot[i] != guard;
        EXPECT_EQ(touched, 0u);
    }
}

// One scaler, pictures of either range and several sizes in turn: the
// luma 30 is grey 30 in the full range, 16 in the video range. A context
// made anew for another size may take the freed one's address.
TEST(Rgb_Scaler, ReadsEachPictureInItsOwnRangeAsSizesChange)
{
    constexpr std::uint8_t luma = 30;
    const struct {
        AVPixelFormat format;
        Size source;
        Size output;
        int grey;
    } steps[] = {
        {AV_PIX_FMT_YUVJ420P, {64, 48}, {32, 24}, 30}, {AV_PIX_FMT_YUVJ420P, {80, 60}, {32, 24}, 30},
        {AV_PIX_FMT_YUVJ420P, {80, 60}, {40, 30}, 30}, {AV_PIX_FMT_YUV420P, {80, 60}, {40, 30}, 16},
        {AV_PIX_FMT_YUVJ420P, {80, 60}, {40, 30}, 30}, {AV_PIX_FMT_YUV420P, {64, 48}, {32, 24}, 16},
        {AV_PIX_FMT_YUV420P, {80, 60}, {32, 24}, 16},  {AV_PIX_FMT_YUVJ420P, {64, 48}, {32, 24}, 30},
    };
    Rgb_Scaler scaler;
    for (size_t step = 0; step < std::size(steps); ++step) {
        const auto& [format, source, output, grey] = steps[step];
        SCOPED_TRACE("step " + std::to_string(step + 1));
        AVFrame* picture = grey_picture(source, format, luma);
        ASSERT_NE(picture, nullptr);
        std::vector<std::uint8_t> rgb(static_cast<size_t>(output.width) * output.height * 3);
        EXPECT_TRUE(scaler.scale(picture, rgb.data(), output.width, output.height));
        av_frame_free(&picture);
        size_t off = 0;
        for (std::uint8_t value : rgb)
            off += std::abs(value - grey) > 2;
        EXPECT_EQ(off, 0u);
    }
}
