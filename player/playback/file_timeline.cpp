/*
 * Puts each demuxed packet of the file's two streams on one timeline, in ms from the file's start,
 * moving its stamps when they jump. Each stream keeps its last believed time, a shift added to its
 * raw stamps, the spacing between its packets, at most one time ahead, and one proposal of a new
 * shift. follow converts a packet's stamp, and place judges it against both streams. It either
 * believes the packet, adopts the other stream's shift, or proposes a step for a later packet to
 * confirm. The packet's pts and dts then move by the difference, and end_ms reports how far the
 * file has been read.
 */
#include "player/playback/file_timeline.h"

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace {

constexpr AVRational milliseconds{1, 1000};

} // namespace

// start_ms may be unknown_start, and then the first placed stamp becomes it.
File_Timeline::File_Timeline(std::int64_t start_ms, const std::array<AVRational, stream_count>& time_bases)
    : start_ms(start_ms)
{
    for (int index = 0; index < stream_count; ++index)
        streams[index].time_base = time_bases[index];
}

// The newest believed time over the streams seen, never below 0.
std::int64_t File_Timeline::newest() const
{
    // Before any packet the file is at its start.
    std::int64_t time = 0;
    for (const Stream& stream : streams)
        if (stream.seen)
            time = std::max(time, stream.last);
    return time;
}

void File_Timeline::move_to(Stream& stream, std::int64_t time)
{
    // Only forward moves feed the spacing, and an earlier time never pulls last back: last 400
    // followed by 380 keeps 400 and records nothing.
    if (stream.seen && time > stream.last)
        stream.moves.add(time - stream.last);
    stream.last = stream.seen ? std::max(stream.last, time) : time;
    stream.seen = true;
}

File_Timeline::Judgement File_Timeline::judge(const Stream& stream, std::int64_t time) const
{
    // Checked against the whole file, so even a stream's first packet can be far_ahead.
    if (time > newest() + longest_gap_ms)
        return Judgement::far_ahead;
    if (!stream.seen)
        return time > newest() + jitter_ms ? Judgement::ahead : Judgement::in_line;
    // More than longest_overlap_ms behind is far_back, and more than jitter_ms behind is
    // near_back. More than jitter_ms ahead is ahead, and anything else is in_line.
    const std::int64_t behind = stream.last - time;
    if (behind > longest_overlap_ms)
        return Judgement::far_back;
    if (behind > jitter_ms)
        return Judgement::near_back;
    return -behind > jitter_ms ? Judgement::ahead : Judgement::in_line;
}

bool File_Timeline::fits(const Stream& stream, std::int64_t time) const
{
    if (time > newest() + longest_gap_ms)
        return false;
    // Fits unless far past the file or further back than the allowed overlap.
    return !stream.seen || time >= stream.last - longest_overlap_ms;
}

bool File_Timeline::goes_on_from(const Proposal& proposal, std::int64_t stamp)
{
    // A stamp continues a proposal from jitter_ms before it up to longest_gap_ms after it.
    return stamp >= proposal.stamp - jitter_ms && stamp <= proposal.stamp + longest_gap_ms;
}

File_Timeline::Placement File_Timeline::believed_at(Stream& stream, std::int64_t time)
{
    move_to(stream, time);
    stream.read_until = std::max(stream.read_until, time);
    return {time, true};
}

File_Timeline::Placement File_Timeline::place(int index, std::int64_t stamp_ms)
{
    // The file's first stamp fixes the start, so it lands at 0.
    if (start_ms == unknown_start)
        start_ms = stamp_ms;
    const std::int64_t stamp = stamp_ms - start_ms;
    Stream& stream = streams[index];
    Stream& other = streams[1 - index];

    // A packet ahead is where the stream is once this one goes on from it.
    if (stream.ahead != no_time) {
        // The remembered time ahead is believed only if this packet reaches it within jitter;
        // either way it is dropped.
        if (stamp + stream.shift >= stream.ahead - jitter_ms)
            move_to(stream, stream.ahead);
        stream.ahead = no_time;
    }
    // A step proposed is taken once this packet goes on from it and not
    // from the stream's believed time. Sound sent twice waits for the
    // pictures' word however many packets it holds.
    if (stream.proposal.open) {
        const Proposal proposal = stream.proposal;
        // Closed before judging, and reopened only while waiting for the other stream.
        stream.proposal.open = false;
        const Judgement believed = judge(stream, stamp + stream.shift);
        // Taken only when this packet is still off the old shift and lands near the proposed
        // stamp.
        if (believed != Judgement::in_line && believed != Judgement::ahead && goes_on_from(proposal, stamp)) {
            if (!proposal.alone_confirms) {
                stream.proposal.open = true;
                // While waiting, the packet keeps the old shift and is not believed.
                return {stamp + stream.shift, false};
            }
            stream.shift = proposal.shift;
            move_to(stream, proposal.time);
        }
    }

    const std::int64_t time = stamp + stream.shift;
    const Judgement judgement = judge(stream, time);
    if (judgement == Judgement::in_line)
        return believed_at(stream, time);
    if (judgement == Judgement::ahead) {
        stream.ahead = time;
        // Where the file has been read already, it is believed there.
        if (time > newest() + longest_overlap_ms)
            return {time, false};
        stream.read_until = std::max(stream.read_until, time);
        return {time, true};
    }

    // Off its stream's time: the other stream's shift, as believed or as
    // it proposes to step, is the file's.
    if (other.seen && other.shift != stream.shift && fits(stream, stamp + other.shift)) {
        stream.shift = other.shift;
        return believed_at(stream, stamp + stream.shift);
    }
    if (other.proposal.open && fits(stream, stamp + other.proposal.shift)) {
        // Taking the other stream's proposal confirms it for both streams at once.
        other.shift = stream.shift = other.proposal.shift;
        move_to(other, other.proposal.time);
        other.proposal.open = false;
        return believed_at(stream, stamp + stream.shift);
    }
    // Its own proposal: the stream goes on one spacing after its last.
    const std::int64_t continued = stream.seen ? stream.last + stream.moves.median() : newest();
    const bool sent_twice = index == sound && judgement == Judgement::near_back;
    // Sound sent twice keeps its present time and waits for the pictures to confirm. Any other
    // proposal confirms itself with the next packet that goes on from it.
    stream.proposal = {true, stamp, continued - stamp, sent_twice ? time : continued, !sent_twice};
    return {stream.proposal.time, false};
}

void File_Timeline::bound_composition(Stream& stream, AVPacket* packet)
{
    if (packet->pts == AV_NOPTS_VALUE || packet->dts == AV_NOPTS_VALUE)
        return;
    const std::int64_t composition = av_rescale_q(packet->pts - packet->dts, stream.time_base, milliseconds);
    // Grows with the spacing to reorder_pictures spacings, but is never under
    // least_composition_bound_ms.
    const std::int64_t bound = std::max(least_composition_bound_ms, reorder_pictures * stream.moves.median());
    if (std::abs(composition) > bound) {
        // An offset out of bounds is replaced by the last accepted one.
        packet->pts = packet->dts + av_rescale_q(stream.composition, milliseconds, stream.time_base);
        return;
    }
    stream.composition = composition;
    stream.largest_composition = std::max(stream.largest_composition, composition);
}

File_Timeline::Placement File_Timeline::follow(int index, AVPacket* packet)
{
    const std::int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    // Packets without stamps or of an unknown stream are left untouched, with a default Placement.
    if (stamp == AV_NOPTS_VALUE || index < 0 || index >= stream_count)
        return {};
    Stream& stream = streams[index];
    const std::int64_t stamp_ms = av_rescale_q(stamp, stream.time_base, milliseconds);
    const Placement placed = place(index, stamp_ms);
    // pts and dts move alike, in the stream's own time base.
    const std::int64_t moved = av_rescale_q(placed.time - stamp_ms, milliseconds, stream.time_base);
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts += moved;
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += moved;
    bound_composition(stream, packet);
    return placed;
}

std::int64_t File_Timeline::end_ms() const
{
    std::int64_t end = no_time;
    for (const Stream& stream : streams)
        end = std::max(end, stream.read_until);
    if (end == no_time)
        return end;
    // The pictures' largest offset is added, since a picture shows that much after its decode
    // stamp.
    return end + std::max<std::int64_t>(0, streams[pictures].largest_composition);
}
