#include "pictures/rgb_scaler.h"

#include <cstddef>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

Rgb_Scaler::~Rgb_Scaler()
{
    reset();
}

void Rgb_Scaler::reset()
{
    sws_freeContext(context);
    context = nullptr;
    av_frame_free(&padded);
}

bool Rgb_Scaler::ensure_padded_frame(int width, int height)
{
    if (padded && padded->width == width && padded->height == height)
        return true;
    av_frame_free(&padded);
    padded = av_frame_alloc();
    if (!padded)
        return false;
    padded->format = AV_PIX_FMT_RGB24;
    padded->width = width;
    padded->height = height;
    if (av_frame_get_buffer(padded, 0) < 0) {
        av_frame_free(&padded);
        return false;
    }
    return true;
}

bool Rgb_Scaler::prepare(int source_width, int source_height, int source_format,
                         int output_width, int output_height)
{
    if (source_format < 0)
        return false;
    // Kept as it is when nothing changed.
    context = sws_getCachedContext(context, source_width, source_height,
                                   static_cast<AVPixelFormat>(source_format), output_width,
                                   output_height, AV_PIX_FMT_RGB24,
                                   filter == Rgb_Filter::BICUBIC ? SWS_BICUBIC : SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
    return context != nullptr;
}

bool Rgb_Scaler::scale(const AVFrame* picture, std::uint8_t* out, int output_width,
                       int output_height)
{
    if (!prepare(picture->width, picture->height, picture->format, output_width, output_height) ||
        !ensure_padded_frame(output_width, output_height) ||
        sws_scale(context, picture->data, picture->linesize, 0, picture->height, padded->data,
                  padded->linesize) != output_height)
        return false;
    const size_t row = static_cast<size_t>(output_width) * 3;
    for (int y = 0; y < output_height; ++y)
        std::memcpy(out + row * static_cast<size_t>(y),
                    padded->data[0] + static_cast<std::ptrdiff_t>(y) * padded->linesize[0], row);
    return true;
}
