#include "player/audio/audio_decoder.h"

#include "player/audio/audio_player.h"
#include "player/audio/decode_mutex.h"
#include "player/audio/device_format.h"

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

void report_decode_error()
{
    std::fputs("Error while decoding frame\n", stderr);
}

} // namespace

Audio_Decoder::Audio_Decoder(Audio_Player* player)
    : player(player),
      frame(av_frame_alloc()),
      packets([this](AVCodecContext* codec, AVPacket* packet) { decode(codec, packet); })
{
}

Audio_Decoder::~Audio_Decoder()
{
    av_frame_free(&frame);
}

bool Audio_Decoder::open(const AVStream* stream)
{
    started = false;
    return packets.open(stream);
}

void Audio_Decoder::close()
{
    packets.close();
    // No decode runs now; the next stream starts without this one's tail.
    resampler.reset();
}

bool Audio_Decoder::push_packet(AVPacket* packet)
{
    return packets.push_packet(packet);
}

void Audio_Decoder::decode(AVCodecContext* codec, AVPacket* packet)
{
    // The decode lock is held around FFmpeg's calls only, never while
    // waiting for ring space: a stalled player holds up nobody else.
    int result;
    {
        std::lock_guard<std::mutex> lock(decode_mutex());
        result = avcodec_send_packet(codec, packet);
    }
    if (result < 0) {
        report_decode_error();
        return;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(decode_mutex());
            result = avcodec_receive_frame(codec, frame);
        }
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0) {
            report_decode_error();
            return;
        }
        if (!started) {
            // The clock starts at the stream time of the first sound heard,
            // which is not 0 when an encoder's priming samples were cut.
            started = true;
            if (frame->pts != AV_NOPTS_VALUE)
                player->set_start_ms(av_rescale_q(frame->pts, codec->pkt_timebase,
                                                  AVRational{1, 1000}));
        }
        store(frame);
        av_frame_unref(frame);
    }
}

void Audio_Decoder::store(const AVFrame* decoded)
{
    const AVFrame* input = decoded;
    for (;;) {
        std::uint8_t* region;
        int size;
        if (!player->reserve(&region, &size))
            return; // the player stopped: this sound is not wanted
        const int capacity = size / device_frame_bytes;
        int frames;
        {
            std::lock_guard<std::mutex> lock(decode_mutex());
            frames = resampler.convert(input, region, capacity);
        }
        if (frames < 0) {
            report_decode_error();
            return;
        }
        player->commit(frames * device_frame_bytes);
        if (frames < capacity)
            return;
        input = nullptr; // the region was too small: hand out the rest
    }
}
