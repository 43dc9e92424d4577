#include "thumbnails/thumbnail_decoder.h"

#include "pictures/rgb_scaler.h"
#include "thumbnails/thumbnail_header.h"
#include "thumbnails/thumbnail_jpeg.h"
#include "thumbnails/thumbnail_png.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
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

// The JPEG decoder can make the picture 2, 4 or 8 times smaller itself
// (FFmpeg's lowres): its inverse transforms then give 4 × 4, 2 × 2 or one
// pixel a block, a fraction of the work, and the picture to scale is
// smaller. As FFmpeg rounds a side so reduced:
std::uint32_t reduced(std::uint32_t side, int reduction)
{
    return (side + (1u << reduction) - 1) >> reduction;
}

// The most the decoder may reduce the picture while it stays at least as
// large as drawn.
int reduction_for(const Picture_Header& header, Picture_Size drawn)
{
    constexpr int REDUCTION_MAX = 3;
    int reduction = 0;
    if (header.format != Picture_Format::JPEG)
        return reduction;
    while (reduction < REDUCTION_MAX &&
           reduced(header.width, reduction + 1) >= static_cast<std::uint32_t>(drawn.width) &&
           reduced(header.height, reduction + 1) >= static_cast<std::uint32_t>(drawn.height))
        ++reduction;
    return reduction;
}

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

using Decoder = std::unique_ptr<AVCodecContext, Codec_Closer>;

Decoder open_decoder(Picture_Format format, int reduction)
{
    const AVCodec* decoder = avcodec_find_decoder(codec_for(format));
    if (!decoder)
        return nullptr;
    Decoder codec(avcodec_alloc_context3(decoder));
    if (!codec)
        return nullptr;
    // One thread, and the decoder itself refuses a picture the header
    // check would have: what it allocates follows what it reads.
    codec->thread_count = 1;
    codec->max_pixels = std::int64_t{THUMBNAIL_SIDE_MAX} * THUMBNAIL_SIDE_MAX;
    codec->lowres = reduction;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

// A decoder for one picture: its own, or for a JPEG shown at its own size
// (a page of thumbnails) this thread's, kept, since opening one costs as
// much as decoding such a picture. Nothing of a picture outlives it there:
// each one defines every table it reads (thumbnail_jpeg.cpp makes sure),
// sets all else in its frame header, and the decoder is flushed after it.
class Picture_Decoder {
public:
    Picture_Decoder(Picture_Format format, int reduction)
    {
        if (format != Picture_Format::JPEG || reduction != 0) {
            owned = open_decoder(format, reduction);
            codec = owned.get();
            return;
        }
        thread_local Decoder kept;
        if (!kept)
            kept = open_decoder(format, reduction);
        codec = kept.get();
    }
    ~Picture_Decoder()
    {
        if (codec && !owned)
            avcodec_flush_buffers(codec);
    }
    Picture_Decoder(const Picture_Decoder&) = delete;
    Picture_Decoder& operator=(const Picture_Decoder&) = delete;

    AVCodecContext* get() const { return codec; }

private:
    Decoder owned;
    AVCodecContext* codec = nullptr;
};

// The conversions to RGB a thread made last, kept: making one costs as
// much as decoding a small picture, and a page of thumbnails holds few
// kinds of picture (sizes and formats), often in turn.
class Recent_Conversions {
public:
    Rgb_Scaler& of(const AVFrame* frame, Picture_Size drawn)
    {
        const Kind kind{frame->width, frame->height, frame->format, drawn.width, drawn.height};
        Conversion* oldest = &conversions[0];
        for (Conversion& conversion : conversions) {
            if (conversion.scaler && conversion.kind == kind) {
                conversion.used = ++clock;
                return *conversion.scaler;
            }
            if (conversion.used < oldest->used)
                oldest = &conversion;
        }
        // A picture shrunk by at most half needs no wider filter than two
        // pixels each way.
        const bool at_most_halved = frame->width <= 2 * drawn.width && frame->height <= 2 * drawn.height;
        oldest->kind = kind;
        oldest->used = ++clock;
        oldest->scaler =
            std::make_unique<Rgb_Scaler>(at_most_halved ? Rgb_Filter::FAST_BILINEAR : Rgb_Filter::BILINEAR);
        return *oldest->scaler;
    }

private:
    struct Kind {
        int width = 0, height = 0, format = -1;
        int drawn_width = 0, drawn_height = 0;
        bool operator==(const Kind& other) const
        {
            return width == other.width && height == other.height && format == other.format &&
                   drawn_width == other.drawn_width && drawn_height == other.drawn_height;
        }
    };
    struct Conversion {
        Kind kind;
        unsigned long used = 0;
        std::unique_ptr<Rgb_Scaler> scaler;
    };
    std::array<Conversion, 4> conversions;
    unsigned long clock = 0;
};

// The body handed to the decoder whole as one packet: an image decoder
// takes a whole file per packet. What our own readers wrote is lent to it
// as it is (padded, as FFmpeg reads a little past the end); a body is
// copied.
std::unique_ptr<AVPacket, Packet_Freer> packet_of(const std::string& body, std::string* rebuilt)
{
    std::unique_ptr<AVPacket, Packet_Freer> packet(av_packet_alloc());
    if (!packet)
        return nullptr;
    if (!rebuilt) {
        if (av_new_packet(packet.get(), static_cast<int>(body.size())) < 0)
            return nullptr;
        std::memcpy(packet->data, body.data(), body.size());
        return packet;
    }
    const size_t size = rebuilt->size();
    rebuilt->append(AV_INPUT_BUFFER_PADDING_SIZE, '\0');
    auto* data = reinterpret_cast<std::uint8_t*>(&(*rebuilt)[0]);
    packet->buf = av_buffer_create(data, rebuilt->size(), [](void*, std::uint8_t*) {}, nullptr, 0);
    if (!packet->buf)
        return nullptr;
    packet->data = data;
    packet->size = static_cast<int>(size);
    return packet;
}

// The first picture of the packet: the GIF decoder stops after the first
// frame of it.
std::unique_ptr<AVFrame, Frame_Freer> first_picture(AVCodecContext* codec, AVPacket* packet)
{
    std::unique_ptr<AVFrame, Frame_Freer> frame(av_frame_alloc());
    if (!frame || avcodec_send_packet(codec, packet) < 0)
        return nullptr;
    int result = avcodec_receive_frame(codec, frame.get());
    if (result == AVERROR(EAGAIN) && avcodec_send_packet(codec, nullptr) >= 0)
        result = avcodec_receive_frame(codec, frame.get());
    if (result < 0)
        return nullptr;
    return frame;
}

} // namespace

Picture_Size drawn_size(std::uint32_t width, std::uint32_t height, Picture_Size room)
{
    const auto room_width = static_cast<std::uint64_t>(std::max(room.width, 1));
    const auto room_height = static_cast<std::uint64_t>(std::max(room.height, 1));
    if (width <= room_width && height <= room_height)
        return {static_cast<int>(width), static_cast<int>(height)};
    // The side that meets the room's edge first, the other rounded.
    if (std::uint64_t{width} * room_height >= std::uint64_t{height} * room_width)
        return {static_cast<int>(room_width),
                static_cast<int>(std::max<std::uint64_t>(1, (height * room_width + width / 2) / width))};
    return {static_cast<int>(std::max<std::uint64_t>(1, (width * room_height + height / 2) / height)),
            static_cast<int>(room_height)};
}

bool decode_thumbnail(const std::string& body, Picture_Size room, Rgb_Picture& picture)
{
    const Picture_Header header = read_picture_header(body);
    if (!thumbnail_header_acceptable(header) || body.size() > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;
    // What the decoder is handed: for JPEG and PNG, only what makes the
    // picture.
    std::string kept;
    if ((header.format == Picture_Format::PNG && !png_for_decoding(body, kept)) ||
        (header.format == Picture_Format::JPEG && !jpeg_for_decoding(body, kept)))
        return false;
    const bool rebuilt = header.format == Picture_Format::PNG || header.format == Picture_Format::JPEG;
    const Picture_Size drawn = drawn_size(header.width, header.height, room);
    const int reduction = reduction_for(header, drawn);
    // The packet lends `kept`, which outlives the decoder's hold on it.
    const Picture_Decoder codec(header.format, reduction);
    const auto packet = packet_of(body, rebuilt ? &kept : nullptr);
    if (!codec.get() || !packet)
        return false;
    const auto frame = first_picture(codec.get(), packet.get());
    if (!frame || static_cast<std::uint32_t>(frame->width) != reduced(header.width, reduction) ||
        static_cast<std::uint32_t>(frame->height) != reduced(header.height, reduction))
        return false;
    thread_local Recent_Conversions conversions;
    picture.decoded = {frame->width, frame->height};
    picture.width = drawn.width;
    picture.height = drawn.height;
    picture.rgb.resize(static_cast<size_t>(drawn.width) * static_cast<size_t>(drawn.height) * 3);
    return conversions.of(frame.get(), drawn).scale(frame.get(), picture.rgb.data(), drawn.width, drawn.height);
}
