/*
 * Hands each packet to the packet decoder's callback, which decodes it and pushes every picture it
 * yields, timed in milliseconds, to the video player; that push may block while the player's queue
 * is full.
 */
#include "player/video/video_decoder.h"

#include "player/video/video_player.h"

#include <cstdint>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// The picture's time in milliseconds on the file's timeline.
std::int64_t picture_time_ms(const AVFrame* picture, AVRational time_base)
{
    const std::int64_t timestamp = picture->best_effort_timestamp;
    // A picture without any timestamp is placed at 0 ms; for example 90000 in a 1/90000 time base
    // gives 1000 ms.
    if (timestamp == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(timestamp, time_base, AVRational{1, 1000});
}

} // namespace

Video_Decoder::Video_Decoder(Video_Player* player)
    : player(player),
      picture(av_frame_alloc()),
      packets([this](AVCodecContext* codec, AVPacket* packet) { decode(codec, packet); })
{
}

Video_Decoder::~Video_Decoder()
{
    av_frame_free(&picture);
}

bool Video_Decoder::open(const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    // Oversized streams are refused before any codec is opened, since the player would skip every
    // picture.
    if (parameters->width > Video_Player::max_side || parameters->height > Video_Player::max_side)
        return false;
    if (!packets.open(stream))
        return false;
    // Stored only after the codec opened, so a failed open leaves the previous values.
    width.store(parameters->width);
    height.store(parameters->height);
    pixel_format.store(parameters->format);
    return true;
}

void Video_Decoder::close()
{
    packets.close();
}

bool Video_Decoder::push_packet(AVPacket* packet)
{
    return packets.push_packet(packet);
}

void Video_Decoder::decode(AVCodecContext* codec, AVPacket* packet)
{
    if (avcodec_send_packet(codec, packet) < 0) {
        std::fputs("Error while decoding frame\n", stderr);
        return;
    }
    for (;;) {
        const int result = avcodec_receive_frame(codec, picture);
        // EAGAIN means the decoder needs the next packet and EOF that it is drained; either ends
        // the work for this packet.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0) {
            std::fputs("Error while decoding frame\n", stderr);
            return;
        }
        player->push_picture(picture, picture_time_ms(picture, codec->pkt_timebase));
        // push_picture takes its own reference, so the frame is emptied for reuse whatever it
        // returned.
        av_frame_unref(picture);
    }
}
