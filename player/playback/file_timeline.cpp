#include "player/playback/file_timeline.h"

#include <algorithm>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace {

constexpr AVRational milliseconds{1, 1000};

} // namespace

File_Timeline::File_Timeline(std::int64_t start_ms, const std::array<AVRational, stream_count>& time_bases)
    : start_ms(start_ms)
{
    for (int index = 0; index < stream_count; ++index)
        streams[index].time_base = time_bases[index];
}

std::int64_t File_Timeline::newest() const
{
    // Before any packet the file is at its start.
    std::int64_t time = 0;
    for (const Stream& stream : streams)
        if (stream.seen)
            time = std::max(time, stream.last);
    return time;
}

bool File_Timeline::fits(const Stream& stream, std::int64_t time) const
{
    if (time > newest() + longest_gap_ms)
        return false;
    return !stream.seen || time >= stream.last - longest_overlap_ms;
}

std::int64_t File_Timeline::place(Stream& stream, std::int64_t stamp_ms)
{
    if (start_ms == unknown_start)
        start_ms = stamp_ms;
    const std::int64_t stamp = stamp_ms - start_ms;
    if (!fits(stream, stamp + stream.shift)) {
        bool shared = false;
        for (const Stream& other : streams) {
            if (&other != &stream && other.seen && other.shift != stream.shift && fits(stream, stamp + other.shift)) {
                stream.shift = other.shift;
                shared = true;
                break;
            }
        }
        if (!shared) {
            // A step, or a first packet far past the file's time.
            const std::int64_t continued = stream.seen ? stream.last + stream.spacing : newest();
            stream.shift = continued - stamp;
        }
    }
    const std::int64_t time = stamp + stream.shift;
    if (stream.seen && time > stream.last)
        stream.spacing = time - stream.last;
    stream.last = stream.seen ? std::max(stream.last, time) : time;
    stream.seen = true;
    return time;
}

std::int64_t File_Timeline::follow(int index, AVPacket* packet)
{
    const std::int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (stamp == AV_NOPTS_VALUE || index < 0 || index >= stream_count)
        return INT64_MIN;
    Stream& stream = streams[index];
    const std::int64_t stamp_ms = av_rescale_q(stamp, stream.time_base, milliseconds);
    const std::int64_t time = place(stream, stamp_ms);
    // pts and dts move alike, in the stream's own time base.
    const std::int64_t moved = av_rescale_q(time - stamp_ms, milliseconds, stream.time_base);
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts += moved;
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += moved;
    return time;
}
