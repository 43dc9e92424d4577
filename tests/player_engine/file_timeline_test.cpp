// A file's packets on one timeline from its start: a step is judged across
// its streams, so both streams take the same shift at a join, a stream
// without packets for a while keeps its times, and a stream that stepped
// alone, or was stamped far from the other from its start, joins the
// file's time. What the timeline believes changes only on a second
// witness: one packet stamped off costs only that packet.

#include "player/playback/file_timeline.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
}

namespace {

constexpr int pictures = File_Timeline::pictures;
constexpr int sound = File_Timeline::sound;
constexpr std::int64_t hour = 3600000;
constexpr std::int64_t none = File_Timeline::no_time;

struct Read {
    int stream;
    std::int64_t stamp; // as the file has it, ms; AV_NOPTS_VALUE: none
    std::int64_t time;  // on the timeline, ms
    bool believed = true;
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

// The read of `stream` at `time`, restamped `by` ms later and placed at
// `placed`, believed or not; the reads after it as they were.
void restamp_one(std::vector<Read>& reads, int stream, std::int64_t time, std::int64_t by, std::int64_t placed,
                 bool believed)
{
    const auto read = std::find_if(reads.begin(), reads.end(),
                                   [&](const Read& r) { return r.stream == stream && r.time == time; });
    read->stamp += by;
    read->time = placed;
    read->believed = believed;
}

// From `from` on, the stamps of `streams` (pictures, sound, or both: -1)
// `by` ms later, their times on the timeline as they were.
void restamp_from(std::vector<Read>& reads, std::int64_t from, std::int64_t by, int streams)
{
    for (Read& read : reads)
        if (read.time >= from && (streams < 0 || read.stream == streams))
            read.stamp += by;
}

std::vector<Read> joined(int copies, std::int64_t length)
{
    std::vector<Read> reads;
    // Each copy's last picture is at length - 40 ms: the next copy goes
    // on one picture later.
    const std::int64_t continued = (length - 40) / 40 * 40 + 40;
    for (int copy = 0; copy < copies; ++copy) {
        const std::size_t first = reads.size();
        interleave(reads, 0, length, 0, copy * continued);
        // Its first picture proposes the step, which its first sound confirms.
        if (copy > 0)
            reads[first].believed = false;
    }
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
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 6000, 6000, false}, {sound, 11990, 11990, false},
            {pictures, 12000, 12000, false}, {sound, 12010, 12010}, {sound, 18000, 18000, false},
            {sound, 23990, 23990, false}, {pictures, 24000, 24000, false}});
    add("a gap in the sound alone keeps its place",
        0, {{sound, 0, 0}, {pictures, 0, 0}, {pictures, 9000, 9000, false}, {pictures, 15000, 15000, false},
            {sound, 15000, 15000, false}, {pictures, 15040, 15040}});
    add("the sound stored 5 s after its pictures keeps its times",
        0, {{pictures, 0, 0}, {pictures, 5000, 5000, false}, {sound, 0, 0}, {pictures, 6000, 6000},
            {sound, 1000, 1000}, {sound, 2000, 2000}});

    add("both streams joined three times share each shift", 0, joined(3, 2000));

    reads.clear();
    interleave(reads, 0, 1000, hour, 0);
    add("a file stamped from 1 h plays from 0", hour, reads);

    reads.clear();
    interleave(reads, 0, 1000, (INT64_C(1) << 31) - 500, 0);
    add("times crossing 2^31 ms go on in 64 bits", (INT64_C(1) << 31) - 500, reads);

    add("sound stamped from 1 h joins the pictures from 0",
        0, {{pictures, 0, 0}, {pictures, 40, 40}, {sound, hour, 40, false}, {sound, hour + 26, 66},
            {pictures, 80, 80}});
    add("sound stamped from 1 h read first joins the file's start",
        0, {{sound, hour, 0, false}, {pictures, 0, 0}, {sound, hour + 26, 26}, {pictures, 40, 40}});
    add("one sound packet 2 h on comes back onto the file's time",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 26, 26}, {sound, 2 * hour + 52, 52, false},
            {sound, 78, 78}, {pictures, 80, 80}});
    add("sound 2 h on from there on continues",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 26, 26}, {sound, 2 * hour + 52, 52, false},
            {sound, 2 * hour + 78, 78}, {pictures, 80, 80}});
    add("sound 2 h on for a while comes back onto the file's time",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 26, 26}, {sound, 2 * hour + 52, 52, false},
            {sound, 2 * hour + 78, 78}, {pictures, 80, 80}, {sound, 104, 104}, {sound, 130, 130}});
    add("pictures alone back to 0 continue with the sound",
        4000, {{pictures, 4000, 0}, {sound, 4000, 0}, {pictures, 4040, 40}, {pictures, 0, 80, false},
            {sound, 4026, 26}, {pictures, 40, 120}});
    add("timestamps that zigzag within a second are the file's own",
        0, {{pictures, 0, 0}, {sound, 0, 0}, {sound, 526, 526}, {sound, 52, 52}, {sound, 578, 578}});
    add("a packet without a time is left alone",
        0, {{pictures, 0, 0}, {sound, AV_NOPTS_VALUE, none, false}, {sound, 26, 26}});

    // Pictures at 0, 40, ... and sound at 0, 26, ... to 2 s: the sound
    // packet of 1014 ms and the picture of 1000 ms are the ones stamped off.
    const auto file = [] {
        std::vector<Read> made;
        interleave(made, 0, 2000, 0, 0);
        return made;
    };
    reads = file();
    restamp_one(reads, sound, 1014, -5000, 1014, false);
    add("one sound packet 5 s early goes on where its stream goes on", 0, reads);
    reads = file();
    restamp_one(reads, sound, 1014, 5000, 6014, false);
    add("one sound packet 5 s late keeps its time, and its stream the stream's", 0, reads);
    reads = file();
    restamp_one(reads, sound, 1014, 2 * hour, 1014, false);
    add("one sound packet 2 h on goes on where its stream goes on", 0, reads);
    reads = file();
    restamp_one(reads, pictures, 1000, 3000, 4000, false);
    add("one picture packet 3 s late keeps its time, and its stream the stream's", 0, reads);
    reads = file();
    restamp_one(reads, pictures, 1000, -500, 1000, false);
    add("one picture packet 0.5 s early goes on where its stream goes on", 0, reads);

    reads = file();
    restamp_from(reads, 1000, -500, -1);
    // The pictures' first packet back goes on where they go on, and
    // proposes the step the sound confirms.
    restamp_one(reads, pictures, 1000, 0, 1000, false);
    add("both streams 0.5 s back, the pictures first, step together", 0, reads);
    reads = file();
    restamp_from(reads, 1010, -500, -1);
    // The sound's first packet back keeps its time until the pictures say
    // the file stepped.
    restamp_one(reads, sound, 1014, 0, 514, false);
    add("both streams 0.5 s back, the sound first, step together", 0, reads);
    reads = file();
    restamp_from(reads, 1000, 5000, -1);
    for (Read& read : reads)
        read.time = read.stamp;
    // Ahead of the file, each is believed once the next of its stream goes
    // on from it.
    restamp_one(reads, pictures, 6000, 0, 6000, false);
    restamp_one(reads, sound, 6014, 0, 6014, false);
    add("both streams 5 s on keep their times: a gap in the file", 0, reads);

    // Sound sent twice: 0.5 s of it again, then on as before. The pictures
    // do not step, so neither does the file: the sound keeps its times and
    // is cut where it overlaps.
    reads.clear();
    interleave(reads, 0, 1000, 0, 0);
    for (std::int64_t again = 520; again < 1000; again += 26)
        reads.push_back({sound, again, again, again >= 988 - File_Timeline::jitter_ms});
    {
        std::vector<Read> after;
        interleave(after, 1000, 1500, 1000, 1000);
        // The first sound after the repeat went out with the pictures before.
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [](const Read& r) { return r.stream == sound && r.stamp < 1014; }),
                    after.end());
        reads.insert(reads.end(), after.begin(), after.end());
    }
    add("sound sent twice keeps its times", 0, reads);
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
            const File_Timeline::Placement placed = timeline.follow(read.stream, packet);
            const std::int64_t time = placed.time;
            ASSERT_EQ(time, read.time) << "packet " << at << (read.stream == pictures ? " (pictures)" : " (sound)");
            EXPECT_EQ(placed.believed, read.believed) << "packet " << at;
            if (time != none) {
                EXPECT_EQ(packet->dts, time) << "packet " << at;
                EXPECT_EQ(packet->pts, time + 5) << "pts and dts move alike";
            }
        }
        av_packet_free(&packet);
    }
}

// A composition time within the reordering a decoder does is the file's;
// one farther off takes the one before it, and no picture read is due after
// the file's end with the composition of its pictures.
TEST(File_Timeline, believes_a_composition_time_within_a_pictures_reordering)
{
    struct Picture {
        std::int64_t dts;
        std::int64_t composition; // as stamped
        std::int64_t believed;    // as followed
    };
    const Picture pictures_read[] = {
        {0, 80, 80}, {40, 0, 0}, {80, 40, 40}, {120, 80, 80}, {160, 600000, 80}, {200, -5000, 80},
        {240, 200, 200}, {280, 0, 0},
    };
    File_Timeline timeline(0, {AVRational{1, 1000}, AVRational{1, 1000}});
    EXPECT_EQ(timeline.end_ms(), none) << "nothing read";
    AVPacket* packet = av_packet_alloc();
    for (const Picture& picture : pictures_read) {
        SCOPED_TRACE(picture.dts);
        packet->dts = picture.dts;
        packet->pts = picture.dts + picture.composition;
        ASSERT_EQ(timeline.follow(pictures, packet).time, picture.dts);
        EXPECT_EQ(packet->pts - packet->dts, picture.believed);
    }
    av_packet_free(&packet);
    EXPECT_EQ(timeline.end_ms(), 280 + 200);
}

// Stamps in another time base move by the same time.
TEST(File_Timeline, moves_stamps_in_the_streams_own_time_base)
{
    File_Timeline timeline(hour, {AVRational{1, 90000}, AVRational{1, 44100}});
    AVPacket* packet = av_packet_alloc();
    packet->dts = packet->pts = (hour + 1000) * 90;
    EXPECT_EQ(timeline.follow(pictures, packet).time, 1000);
    EXPECT_EQ(packet->dts, 1000 * 90);
    packet->dts = packet->pts = (hour + 1000) * 441 / 10;
    EXPECT_EQ(timeline.follow(sound, packet).time, 1000);
    EXPECT_EQ(packet->pts, 1000 * 441 / 10);
    av_packet_free(&packet);
}

} // namespace
