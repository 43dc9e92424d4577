/*
 * Converts decoded FFmpeg pictures to packed RGB24 through libswscale, keeping one context and one
 * padded output frame between calls. scale first prepares the context, which is reused while the
 * source size, source format and output size match what was made. It then makes sure the padded
 * frame has the output size, converts into it, and copies the rows tightly into the caller's
 * buffer. reset frees both the context and the frame, and the destructor calls it.
 */
#include "pictures/rgb_scaler.h"

#include <cstddef>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// A JPEG-range format (yuvj420p and the like) is its plain format with the
// full range of values; libswscale warns of the JPEG ones, so it is given
// the plain one and the range.
AVPixelFormat plain_format(AVPixelFormat format, bool& full_range)
{
    // Set true first and cleared only on the default path, so every JPEG-range case returns with
    // it true.
    full_range = true;
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: break;
    }
    full_range = false;
    return format;
}

int filter_flags(Rgb_Filter filter)
{
    switch (filter) {
    case Rgb_Filter::BICUBIC: return SWS_BICUBIC;
    case Rgb_Filter::BILINEAR: return SWS_BILINEAR;
    case Rgb_Filter::FAST_BILINEAR: return SWS_FAST_BILINEAR;
    }
    // Reached only for a value outside the enum, such as a cast integer.
    return SWS_BICUBIC;
}

} // namespace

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
    // The format is always RGB24, so the size alone decides reuse.
    if (padded && padded->width == width && padded->height == height)
        return true;
    av_frame_free(&padded);
    padded = av_frame_alloc();
    if (!padded)
        return false;
    padded->format = AV_PIX_FMT_RGB24;
    padded->width = width;
    padded->height = height;
    // Alignment 0 lets FFmpeg choose. On failure `padded` is left null and the next call allocates
    // again.
    if (av_frame_get_buffer(padded, 0) < 0) {
        av_frame_free(&padded);
        return false;
    }
    return true;
}

bool Rgb_Scaler::prepare(int source_width, int source_height, int source_format,
                         int output_width, int output_height)
{
    // A negative format (AV_PIX_FMT_NONE) describes no picture and is refused.
    if (source_format < 0)
        return false;
    const Conversion wanted{source_width, source_height, source_format, output_width, output_height};
    // Kept only when all five values match. Otherwise it is freed before a new one is made.
    if (context && wanted == made)
        return true;
    sws_freeContext(context);
    bool full_range = false;
    const AVPixelFormat format = plain_format(static_cast<AVPixelFormat>(source_format), full_range);
    context = sws_getContext(source_width, source_height, format, output_width, output_height, AV_PIX_FMT_RGB24,
                             filter_flags(filter), nullptr, nullptr, nullptr);
    // `made` keeps its old values, but a null context never counts as a match.
    if (!context)
        return false;
    made = wanted;
    if (full_range) {
        const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
        // Source range 1 (full), destination 0, brightness 0, contrast and saturation 1 << 16,
        // which is 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(context, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    }
    return true;
}

bool Rgb_Scaler::scale(const AVFrame* picture, std::uint8_t* out, int output_width,
                       int output_height)
{
    // sws_scale returns the rows written, so fewer than output_height fails.
    if (!prepare(picture->width, picture->height, picture->format, output_width, output_height) ||
        !ensure_padded_frame(output_width, output_height) ||
        sws_scale(context, picture->data, picture->linesize, 0, picture->height, padded->data,
                  padded->linesize) != output_height)
        return false;
    // Only the picture's bytes of each padded row are copied: for width 100, 300 bytes go to out +
    // 300 * y.
    const size_t row = static_cast<size_t>(output_width) * 3;
    for (int y = 0; y < output_height; ++y)
        std::memcpy(out + row * static_cast<size_t>(y),
                    padded->data[0] + static_cast<std::ptrdiff_t>(y) * padded->linesize[0], row);
    return true;
}
