// The conversion of decoded pictures to packed RGB writes the picture and
// nothing past it: the picture slots it fills are exactly their size.

#include "pictures/rgb_scaler.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct Size {
    int width;
    int height;
};

// A grey YUV 4:2:0 picture, as the video decoders give them.
AVFrame* grey_picture(Size size)
{
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = size.width;
    picture->height = size.height;
    if (av_frame_get_buffer(picture, 0) < 0)
        av_frame_free(&picture);
    else
        for (int plane = 0; plane < 3; ++plane)
            std::memset(picture->data[plane], 128,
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
