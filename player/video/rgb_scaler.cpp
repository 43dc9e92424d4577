/*
 * Converts decoded frames to packed RGB24 at a requested size through one cached swscale context,
 * which scale rebuilds only when the frame's size or format, or the output size, changes.
 */
#include "player/video/rgb_scaler.h"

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
    // sws_freeContext does nothing on null, so reset and the destructor may run on a scaler never
    // prepared.
    sws_freeContext(context);
    context = nullptr;
}

bool Rgb_Scaler::prepare(int source_width, int source_height, int source_format,
                         int output_width, int output_height)
{
    // A negative format names no pixel format, so no conversion is attempted.
    if (source_format < 0)
        return false;
    // Kept as it is when nothing changed.
    context = sws_getCachedContext(context, source_width, source_height,
                                   static_cast<AVPixelFormat>(source_format), output_width,
                                   output_height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
    return context != nullptr;
}

bool Rgb_Scaler::scale(const AVFrame* picture, std::uint8_t* out, int output_width,
                       int output_height)
{
    if (!prepare(picture->width, picture->height, picture->format, output_width, output_height))
        return false;
    std::uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
    const int strides[4] = {output_width * 3, 0, 0, 0};
    // sws_scale returns the number of rows written, so zero or an error counts as failure; packed
    // RGB24 uses only the first plane and stride.
    return sws_scale(context, picture->data, picture->linesize, 0, picture->height, planes,
                     strides) > 0;
}
