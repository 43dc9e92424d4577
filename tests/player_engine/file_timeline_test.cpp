// A file's packets on one timeline from its start: a step is judged across
// its streams, so both streams take the same shift at a join, a stream
// without packets for a while keeps its times, and a stream that stepped
// alone, or was stamped far from the other from its start, joins the
// file's time.

#include "player/playback/file_timeline.h"

#include <gtest/gtest.h>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
}

namespace {

constexpr int pictures = 0;
constexpr int sound = 1;
constexpr std::int64_t hour = 3600000;
constexpr std::int64_t none = INT64_MIN;

struct Read {
    int stream;
    std::int64_t stamp; // as the file has it, ms; AV_NOPTS_VALUE: none
    std::int64_t time;  // on the timeline, ms
};

struct Timeline_Case {
    const char* name;
    std::int64_t start_ms;
    std::vector<Read> reads;
};

// Pictures every 40 ms and sound every 26 ms from `from`, stamped from
// `stamped`, in time order.
void interleave(std::vector<Read>& reads, std::int64_t from, std::int64_t to, std::int64_t stamped,
                std::int64_t placed)
{
    std::int64_t picture = from;
    std::int64_t piece = from;
    while (picture < to || piece < to) {
        if (picture <= piece) {
            reads.push_back({pictures, stamped + picture - from, placed + picture - from});
            picture += 40;
        } else {
            reads.push_back({sound, stamped + piece - from, placed + piece - from});
            piece += 26;
        }
    }
}

std::vector<Read> joined(int copies, std::int64_t length)
{
    std::vector<Read> reads;
    // Each copy's last picture is at length - 40 ms: the next copy goes
    // on one picture later.
    const std::int64_t continued = (length - 40) / 40 * 40 + 40;
    for (int copy = 0; copy < copies; ++copy)
        interleave(reads, 0, length, 0, copy * continued);
    return reads;
}

std::vector<Timeline_Case> cases()
{
    std::vector<Timeline_Case> made;
    auto add = [&](const char* name, std::int64_t start, std::vector<Read> reads) {
        made.push_back({name, start, std::move(reads)});
    };
    std::vector<Read> reads;

    interleave(reads, 0, 2000, 0, 0);
    add("both streams in time order", 0, reads);

    add("a slide show keeps its pictures' times",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 6000, 6000}, {sound, 11990, 11990},
            {pictures, 12000, 12000}, {sound, 12010, 12010}, {sound, 18000, 18000}, {sound, 23990, 23990},
            {pictures, 24000, 24000}});
    add("a gap in the sound alone keeps its place",
        0, {{sound, 0, 0}, {pictures, 0, 0}, {pictures, 9000, 9000}, {pictures, 15000, 15000},
            {sound, 15000, 15000}, {pictures, 15040, 15040}});
    add("the sound stored 5 s after its pictures keeps its times",
        0, {{pictures, 0, 0}, {pictures, 5000, 5000}, {sound, 0, 0}, {pictures, 6000, 6000},
            {sound, 1000, 1000}, {sound, 2000, 2000}});

    add("both streams joined three times share each shift", 0, joined(3, 2000));

    reads.clear();
    interleave(reads, 0, 1000, hour, 0);
    add("a file stamped from 1 h plays from 0", hour, reads);

    reads.clear();
    interleave(reads, 0, 1000, (INT64_C(1) << 31) - 500, 0);
    add("times crossing 2^31 ms go on in 64 bits", (INT64_C(1) << 31) - 500, reads);

    add("sound stamped from 1 h joins the pictures from 0",
        0, {{pictures, 0, 0}, {pictures, 40, 40}, {sound, hour, 40}, {sound, hour + 26, 66},
            {pictures, 80, 80}});
    add("sound stamped from 1 h read first joins the file's start",
        0, {{sound, hour, 0}, {pictures, 0, 0}, {sound, hour + 26, 26}, {pictures, 40, 40}});
    add("one sound packet 2 h on comes back onto the file's time",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 26, 26}, {sound, 2 * hour + 52, 52},
            {sound, 78, 78}, {pictures, 80, 80}});
    add("sound 2 h on from there on continues",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 26, 26}, {sound, 2 * hour + 52, 52},
            {sound, 2 * hour + 78, 78}, {pictures, 80, 80}});
    add("pictures alone back to 0 continue with the sound",
        0, {{pictures, 4000, 4000}, {sound, 4000, 4000}, {pictures, 4040, 4040}, {pictures, 0, 4080},
            {sound, 4026, 4026}, {pictures, 40, 4120}});
    add("timestamps that zigzag within a second are the file's own",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 526, 526}, {sound, 52, 52}, {sound, 578, 578}});
    add("a packet without a time is left alone",
        0, {{pictures, 0, 0}, {sound, AV_NOPTS_VALUE, none}, {sound, 26, 26}});
    add("an unknown start is the first packet's time",
        File_Timeline::unknown_start, {{sound, 5000, 0}, {pictures, 5000, 0}, {pictures, 5040, 40}});
    return made;
}

TEST(File_Timeline, places_every_packet_on_the_files_one_timeline)
{
    for (const Timeline_Case& c : cases()) {
        SCOPED_TRACE(c.name);
        File_Timeline timeline(c.start_ms, {AVRational{1, 1000}, AVRational{1, 1000}});
        AVPacket* packet = av_packet_alloc();
        for (std::size_t at = 0; at < c.reads.size(); ++at) {
            const Read& read = c.reads[at];
            packet->dts = read.stamp;
            // A picture shown after it is decoded.
            packet->pts = read.stamp == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : read.stamp + 5;
            const std::int64_t time = timeline.follow(read.stream, packet);
            ASSERT_EQ(time, read.time) << "packet " << at << (read.stream == pictures ? " (pictures)" : " (sound)");
            if (time != none) {
                EXPECT_EQ(packet->dts, time) << "packet " << at;
                EXPECT_EQ(packet->pts, time + 5) << "pts and dts move alike";
            }
        }
        av_packet_free(&packet);
    }
}

// Stamps in another time base move by the same time.
TEST(File_Timeline, moves_stamps_in_the_streams_own_time_base)
{
    File_Timeline timeline(hour, {AVRational{1, 90000}, AVRational{1, 44100}});
    AVPacket* packet = av_packet_alloc();
    packet->dts = packet->pts = (hour + 1000) * 90;
    EXPECT_EQ(timeline.follow(pictures, packet), 1000);
    EXPECT_EQ(packet->dts, 1000 * 90);
    packet->dts = packet->pts = (hour + 1000) * 441 / 10;
    EXPECT_EQ(timeline.follow(sound, packet), 1000);
    EXPECT_EQ(packet->pts, 1000 * 441 / 10);
    av_packet_free(&packet);
}

} // namespace
