// Any body a service sends as a thumbnail: the header check, then FFmpeg's
// image decoder and the conversion to RGB. A picture comes out whole and
// within a thumbnail's bounds, or none does.

#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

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
    if (!decode_thumbnail(body, picture))
        return 0;
    FUZZ_CHECK(thumbnail_header_acceptable(read_picture_header(body)));
    FUZZ_CHECK(picture.width > 0 && picture.width <= static_cast<int>(THUMBNAIL_SIDE_MAX));
    FUZZ_CHECK(picture.height > 0 && picture.height <= static_cast<int>(THUMBNAIL_SIDE_MAX));
    FUZZ_CHECK(picture.rgb.size() == static_cast<size_t>(picture.width) * picture.height * 3);
    return 0;
}
