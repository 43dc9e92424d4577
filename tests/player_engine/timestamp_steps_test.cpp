// A stream's timestamps that step (back, or far forward) continue where the
// stream was; gaps and small overlaps the file holds stay as they are.

#include "player/playback/timestamp_steps.h"

#include <gtest/gtest.h>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
}

namespace {

struct Steps_Case {
    const char* name;
    std::vector<std::int64_t> read;     // each packet's time as the file has it, ms
    std::vector<std::int64_t> followed; // as the decoders get it
};

std::vector<std::int64_t> follow_all(const std::vector<std::int64_t>& times)
{
    Timestamp_Steps steps;
    AVPacket* packet = av_packet_alloc();
    std::vector<std::int64_t> followed;
    for (std::int64_t time : times) {
        packet->dts = time;
        packet->pts = time == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : time + 5; // a picture shown after it is decoded
        steps.follow(packet);
        followed.push_back(packet->dts);
        if (time != AV_NOPTS_VALUE) {
            EXPECT_EQ(packet->pts, packet->dts + 5) << "both move alike";
        }
    }
    av_packet_free(&packet);
    return followed;
}

TEST(Timestamp_Steps, a_step_continues_where_the_stream_was)
{
    const std::int64_t hours_2 = 7200000;
    const Steps_Case cases[] = {
        {"times in order", {0, 40, 80, 120}, {0, 40, 80, 120}},
        {"a gap of 10 s is the file's own", {0, 40, 10040, 10080}, {0, 40, 10040, 10080}},
        {"a small overlap is the file's own", {0, 40, 80, 60, 100}, {0, 40, 80, 60, 100}},
        {"starting again at 0", {8000, 8040, 0, 40}, {8000, 8040, 8080, 8120}},
        {"stepping back 3 s", {4000, 4040, 1080, 1120}, {4000, 4040, 4080, 4120}},
        {"jumping 2 h forward from there on", {0, 26, hours_2 + 52, hours_2 + 78}, {0, 26, 52, 78}},
        {"jumping 2 h forward in one packet", {0, 26, hours_2 + 52, 78, 104}, {0, 26, 52, 78, 104}},
        {"a step back, then far forward", {5000, 5040, 0, 40, hours_2, hours_2 + 40},
         {5000, 5040, 5080, 5120, 5160, 5200}},
        {"a packet without a time", {0, 40, AV_NOPTS_VALUE, 80}, {0, 40, AV_NOPTS_VALUE, 80}},
    };
    for (const Steps_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(follow_all(c.read), c.followed);
    }
}

} // namespace
