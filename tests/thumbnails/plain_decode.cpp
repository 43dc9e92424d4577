#include "tests/thumbnails/plain_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cstring>

Rgb_Picture plain_decode(const std::string& body, const char* codec_name)
{
    Rgb_Picture picture;
    const AVCodec* decoder = avcodec_find_decoder_by_name(codec_name);
    AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (codec && packet && frame && avcodec_open2(codec, decoder, nullptr) >= 0 &&
        av_new_packet(packet, static_cast<int>(body.size())) >= 0) {
        std::memcpy(packet->data, body.data(), body.size());
        if (avcodec_send_packet(codec, packet) >= 0 && avcodec_receive_frame(codec, frame) >= 0) {
            SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC,
                                                nullptr, nullptr, nullptr);
            AVFrame* rgb = av_frame_alloc();
            rgb->format = AV_PIX_FMT_RGB24;
            rgb->width = frame->width;
            rgb->height = frame->height;
            if (scaler && av_frame_get_buffer(rgb, 0) >= 0 &&
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize) ==
                    frame->height) {
                picture.width = frame->width;
                picture.height = frame->height;
                const size_t row = static_cast<size_t>(picture.width) * 3;
                for (int y = 0; y < picture.height; ++y)
                    picture.rgb.insert(picture.rgb.end(), rgb->data[0] + y * rgb->linesize[0],
                                       rgb->data[0] + y * rgb->linesize[0] + row);
            }
            av_frame_free(&rgb);
            sws_freeContext(scaler);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    return picture;
}
