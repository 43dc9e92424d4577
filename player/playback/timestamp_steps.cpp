/*
 * Adds a running shift to each packet's times; a jump past the allowed gap forward or overlap back
 * moves the shift so that the packet lands one step after the last.
 */
#include "player/playback/timestamp_steps.h"

#include <algorithm>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

void Timestamp_Steps::follow(AVPacket* packet)
{
    const std::int64_t raw = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (raw == AV_NOPTS_VALUE)
        return;
    std::int64_t time = raw + shift;
    if (seen) {
        const std::int64_t moved_ms = av_rescale_q(time - last, time_base, AVRational{1, 1000});
        if (moved_ms > longest_gap_ms || moved_ms < -longest_overlap_ms) {
            // Continue where the stream was, one packet's distance on.
            shift += last + last_step - time;
            time = last + last_step;
        } else if (time > last) {
            last_step = time - last;
        }
    }
    const std::int64_t moved = time - raw;
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts += moved;
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += moved;
    // `last` never falls back, so a small overlap is measured from the newest time.
    last = seen ? std::max(last, time) : time;
    seen = true;
}
