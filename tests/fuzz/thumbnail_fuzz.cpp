// Any body a service sends as a thumbnail: the header check, our readers,
// then FFmpeg's image decoder and the conversion to RGB. A picture comes
// out whole, at the size drawn for its header, made by the decoder at the
// header's size (a JPEG's maybe reduced by 2, 4 or 8), or none does.

#include "panes/video_list/cell_layout.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr Picture_Size ROOM{THUMBNAIL_ROOM.width, THUMBNAIL_ROOM.height};

bool made_at_the_headers_size(Picture_Size decoded, const Picture_Header& header)
{
    for (std::uint32_t reduction = 0; reduction <= 3; ++reduction) {
        const std::uint32_t round_up = (1u << reduction) - 1;
        if (static_cast<std::uint32_t>(decoded.width) == (header.width + round_up) >> reduction &&
            static_cast<std::uint32_t>(decoded.height) == (header.height + round_up) >> reduction)
            return reduction == 0 || header.format == Picture_Format::JPEG;
    }
    return false;
}

} // namespace

// What FFmpeg says of a broken picture only slows the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    Rgb_Picture picture;
    if (!decode_thumbnail(body, ROOM, picture))
        return 0;
    const Picture_Header header = read_picture_header(body);
    FUZZ_CHECK(thumbnail_header_acceptable(header));
    FUZZ_CHECK(made_at_the_headers_size(picture.decoded, header));
    const Picture_Size drawn = drawn_size(header.width, header.height, ROOM);
    FUZZ_CHECK(picture.width == drawn.width && picture.height == drawn.height);
    FUZZ_CHECK(picture.width <= ROOM.width && picture.height <= ROOM.height);
    FUZZ_CHECK(picture.rgb.size() == static_cast<size_t>(picture.width) * picture.height * 3);
    return 0;
}
