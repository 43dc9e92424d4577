#include "thumbnails/thumbnail_decoder.h"

#include "thumbnails/thumbnail_header.h"
#include "thumbnails/thumbnail_png.h"

#include <cstddef>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {

struct Codec_Closer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct Packet_Freer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct Frame_Freer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct Scaler_Freer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

AVCodecID codec_for(Picture_Format format)
{
    switch (format) {
    case Picture_Format::PNG: return AV_CODEC_ID_PNG;
    case Picture_Format::JPEG: return AV_CODEC_ID_MJPEG; // baseline and progressive
    case Picture_Format::GIF: return AV_CODEC_ID_GIF;
    case Picture_Format::BMP: return AV_CODEC_ID_BMP;
    case Picture_Format::UNKNOWN: break;
    }
    return AV_CODEC_ID_NONE;
}

std::unique_ptr<AVCodecContext, Codec_Closer> open_decoder(Picture_Format format)
{
    const AVCodec* decoder = avcodec_find_decoder(codec_for(format));
    if (!decoder)
        return nullptr;
    std::unique_ptr<AVCodecContext, Codec_Closer> codec(avcodec_alloc_context3(decoder));
    if (!codec)
        return nullptr;
    // One thread, and the decoder itself refuses a picture the header
    // check would have: what it allocates follows what it reads.
    codec->thread_count = 1;
    codec->max_pixels = std::int64_t{THUMBNAIL_SIDE_MAX} * THUMBNAIL_SIDE_MAX;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

// The first picture of the body, handed to the decoder whole as one
// packet: an image decoder takes a whole file per packet, and the GIF
// decoder stops after the first frame of it.
std::unique_ptr<AVFrame, Frame_Freer> first_picture(AVCodecContext* codec, const std::string& body)
{
    std::unique_ptr<AVPacket, Packet_Freer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, Frame_Freer> frame(av_frame_alloc());
    if (!packet || !frame || av_new_packet(packet.get(), static_cast<int>(body.size())) < 0)
        return nullptr;
    std::memcpy(packet->data, body.data(), body.size());
    if (avcodec_send_packet(codec, packet.get()) < 0)
        return nullptr;
    int result = avcodec_receive_frame(codec, frame.get());
    if (result == AVERROR(EAGAIN) && avcodec_send_packet(codec, nullptr) >= 0)
        result = avcodec_receive_frame(codec, frame.get());
    if (result < 0)
        return nullptr;
    return frame;
}

// The picture in packed RGB. The conversion writes its rows in blocks that
// may pass a row's end, so it writes into a frame of FFmpeg's own, whose
// rows and end are padded for that, and the rows are copied from there.
bool convert_to_rgb(const AVFrame* decoded, Rgb_Picture& picture)
{
    std::unique_ptr<SwsContext, Scaler_Freer> scaler(
        sws_getContext(decoded->width, decoded->height, static_cast<AVPixelFormat>(decoded->format),
                       decoded->width, decoded->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr,
                       nullptr));
    std::unique_ptr<AVFrame, Frame_Freer> rgb(av_frame_alloc());
    if (!scaler || !rgb)
        return false;
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = decoded->width;
    rgb->height = decoded->height;
    if (av_frame_get_buffer(rgb.get(), 0) < 0 ||
        sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, decoded->height, rgb->data,
                  rgb->linesize) != decoded->height)
        return false;
    const size_t row = static_cast<size_t>(decoded->width) * 3;
    picture.width = decoded->width;
    picture.height = decoded->height;
    picture.rgb.resize(row * static_cast<size_t>(decoded->height));
    for (int y = 0; y < decoded->height; ++y)
        std::memcpy(&picture.rgb[row * static_cast<size_t>(y)],
                    rgb->data[0] + static_cast<std::ptrdiff_t>(y) * rgb->linesize[0], row);
    return true;
}

} // namespace

bool decode_thumbnail(const std::string& body, Rgb_Picture& picture)
{
    const Picture_Header header = read_picture_header(body);
    if (!thumbnail_header_acceptable(header) || body.size() > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;
    std::string png;
    if (header.format == Picture_Format::PNG && !png_for_decoding(body, png))
        return false;
    const auto codec = open_decoder(header.format);
    if (!codec)
        return false;
    const auto frame = first_picture(codec.get(), header.format == Picture_Format::PNG ? png : body);
    if (!frame || frame->width <= 0 || frame->height <= 0 ||
        frame->width > static_cast<int>(THUMBNAIL_SIDE_MAX) ||
        frame->height > static_cast<int>(THUMBNAIL_SIDE_MAX))
        return false;
    return convert_to_rgb(frame.get(), picture);
}
