// Any body a service sends as a thumbnail: the header check, our readers,
// then FFmpeg's image decoder and the conversion to RGB. A picture comes
// out whole, at the size drawn for its header, made by the decoder at the
// header's size (a JPEG's maybe reduced by 2, 4 or 8), or none does; and
// no body, decoded or refused, costs more CPU than its bound allows.

#include "panes/video_list/cell_layout.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/cheapest_run.h"
#include "tests/support/decode_cost.h"

#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr Picture_Size ROOM{THUMBNAIL_ROOM.width, THUMBNAIL_ROOM.height};

// A decode takes at most 100 ms of CPU in a Release build; this build's
// sanitizers make the costliest pictures allowed take 0.1 to 0.3 s. Ten
// times the bound: a body past it costs far more than any picture should.
// CPU time of this thread, not the wall clock, so other work on a busy
// machine does not count against it (libFuzzer's own timeout, of the wall
// clock, only catches a decode that never ends); and the cheapest of a few
// decodes, since one now and then also pays for the sanitizer or the
// machine (a body of 228 bytes once took 0.4 s, and under 40 ms again).
constexpr double DECODE_CPU_MS_MAX = 1000;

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
    const Decode_Cost cost = cheapest_run(
        [&] {
            Decode_Cost run;
            const double started = thread_cpu_ms();
            run.decoded = decode_thumbnail(body, ROOM, picture);
            run.cpu_ms = thread_cpu_ms() - started;
            return run;
        },
        DECODE_CPU_MS_MAX);
    FUZZ_CHECK(cost.cpu_ms <= DECODE_CPU_MS_MAX);
    if (!cost.decoded)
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
