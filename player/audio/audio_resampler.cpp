/*
 * Converts decoded frames to the device format through one swresample context, which is rebuilt
 * only when a frame's rate, sample format, channel count or layout mask differs from the last one
 * configured. Each call configures from its frame and then hands the frame's planes to
 * swr_convert, while a null frame only drains what the context still holds. reset frees the
 * context and clears the remembered input, so the next frame always rebuilds it.
 */
#include "player/audio/audio_resampler.h"

#include "player/audio/device_format.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace {

std::uint64_t layout_mask(const AVChannelLayout& layout)
{
    // Layouts without native order all compare as mask 0, so only their channel count tells them
    // apart.
    return layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
}

} // namespace

Audio_Resampler::~Audio_Resampler()
{
    swr_free(&context);
}

void Audio_Resampler::reset()
{
    swr_free(&context);
    input_rate = 0;
    input_format = -1;
    input_channels = 0;
    input_mask = 0;
}

bool Audio_Resampler::configure_for(const AVFrame* frame)
{
    // For example, a second 48000 Hz float stereo frame after a first one skips the rebuild and
    // keeps the sound held in the context.
    if (context && frame->sample_rate == input_rate && frame->format == input_format
        && frame->ch_layout.nb_channels == input_channels
        && layout_mask(frame->ch_layout) == input_mask)
        return true;
    reset();
    AVChannelLayout input_layout{};
    // With no channel order, the default layout for the channel count is used, so swresample gets
    // a layout it can map.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input_layout, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&input_layout, &frame->ch_layout) < 0)
        return false;
    AVChannelLayout output_layout{};
    av_channel_layout_default(&output_layout, device_channels);
    const int made = swr_alloc_set_opts2(&context, &output_layout, AV_SAMPLE_FMT_S16,
                                         device_sample_rate, &input_layout,
                                         static_cast<AVSampleFormat>(frame->format),
                                         frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input_layout);
    av_channel_layout_uninit(&output_layout);
    // After a failure, reset has already cleared the remembered input, so the next frame tries to
    // configure again.
    if (made < 0 || swr_init(context) < 0) {
        swr_free(&context);
        return false;
    }
    // These are recorded only once the context is made, so a failed configuration is never matched
    // as current.
    input_rate = frame->sample_rate;
    input_format = frame->format;
    input_channels = frame->ch_layout.nb_channels;
    input_mask = layout_mask(frame->ch_layout);
    return true;
}

int Audio_Resampler::convert(const AVFrame* frame, std::uint8_t* out, int capacity)
{
    if (frame && !configure_for(frame))
        return -1;
    // With no context there is nothing held to drain.
    if (!context)
        return 0;
    // A null input would flush the resampler as at the end of a stream; an
    // empty one only hands out what was kept.
    // One null plane per possible channel: the resampler reads as many.
    static const std::uint8_t* const no_input[64] = {};
    const std::uint8_t* const* input = frame ? const_cast<const std::uint8_t* const*>(frame->extended_data)
                                             : no_input;
    const int samples = frame ? frame->nb_samples : 0;
    // Returns frames per channel written, at most `capacity`, or a negative value on error.
    return swr_convert(context, &out, capacity, const_cast<const std::uint8_t**>(input), samples);
}
