// The tag rewriter that makes the badly interleaved and badly stamped
// files of the player's tests: what each change does to a file's tags, and
// that what it writes reads back as FLV with those tags.

#include "player/decode/silence_ffmpeg.h"
#include "tests/support/flv_tags.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using Stamp = std::pair<Flv_Tag_Type, std::int64_t>;

constexpr auto A = Flv_Tag_Type::audio;
constexpr auto V = Flv_Tag_Type::video;
constexpr auto S = Flv_Tag_Type::script;

std::vector<Flv_Tag> tags_of(const std::vector<Stamp>& stamps)
{
    std::vector<Flv_Tag> tags;
    for (const Stamp& stamp : stamps)
        tags.push_back({stamp.first, stamp.second, std::to_string(tags.size())});
    return tags;
}

std::vector<Stamp> stamps_of(const std::vector<Flv_Tag>& tags)
{
    std::vector<Stamp> stamps;
    for (const Flv_Tag& tag : tags)
        stamps.emplace_back(tag.type, tag.time_ms);
    return stamps;
}

struct Rewrite_Case {
    const char* name;
    Flv_Rewrite rewrite;
    std::vector<Stamp> expected;
};

TEST(Flv_Tags, EachRewriteMovesOrRestampsTheTagsItSays)
{
    // A picture and a sound every second, interleaved by time.
    const std::vector<Stamp> original = {{S, 0},    {V, 0},    {A, 0},    {V, 1000}, {A, 1000},
                                         {V, 2000}, {A, 2000}, {V, 3000}, {A, 3000}};
    const Rewrite_Case cases[] = {
        {"sound stored 1.5 s later", sound_stored_later(1500),
         {{S, 0}, {V, 0}, {V, 1000}, {A, 0}, {V, 2000}, {A, 1000}, {V, 3000}, {A, 2000}, {A, 3000}}},
        {"sound stored 1.5 s earlier", sound_stored_later(-1500),
         {{S, 0}, {A, 0}, {A, 1000}, {V, 0}, {A, 2000}, {V, 1000}, {A, 3000}, {V, 2000}, {V, 3000}}},
        {"sound stamps 0.5% fast", sound_stamps_drifting(1.005),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1005}, {V, 2000}, {A, 2010}, {V, 3000}, {A, 3015}}},
        {"sound stamps 0.5% slow", sound_stamps_drifting(0.995),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 995}, {V, 2000}, {A, 1990}, {V, 3000}, {A, 2985}}},
        {"sound stamps 2 h on from 2 s", stamps_stepping(2000, 7200000, Flv_Streams::sound),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 2000}, {A, 7202000}, {V, 3000}, {A, 7203000}}},
        {"one sound stamp 2 h on at 2 s", stamps_stepping(2000, 7200000, Flv_Streams::sound, true),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 2000}, {A, 7202000}, {V, 3000}, {A, 3000}}},
        {"stamps 1.5 s back at 2 s", stamps_stepping(2000, -1500, Flv_Streams::both),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 500}, {A, 500}, {V, 1500}, {A, 1500}}},
        {"picture stamps back to 0 at 2 s", stamps_stepping(2000, -2000, Flv_Streams::pictures),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 0}, {A, 2000}, {V, 1000}, {A, 3000}}},
        {"one stamp of each stream 2 h on at 2 s", stamps_stepping(2000, 7200000, Flv_Streams::both, true),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 7202000}, {A, 7202000}, {V, 3000}, {A, 3000}}},
        {"stamps back to 0 at 2 s", stamps_stepping(2000, -2000, Flv_Streams::both),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}}},
        {"every other sound stamp 0.5 s late", sound_stamps_zigzag(500),
         {{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1500}, {V, 2000}, {A, 2000}, {V, 3000}, {A, 3500}}},
    };
    for (const Rewrite_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Flv_Tag> tags = tags_of(original);
        c.rewrite(tags);
        EXPECT_EQ(stamps_of(tags), c.expected);
        // A tag's data goes where the tag goes.
        for (const Flv_Tag& tag : tags)
            EXPECT_EQ(tag.type, original[std::stoul(tag.data)].first);
    }
}

// Sound stamped every 23 ms, pictures every 33 ms, from 0.
std::vector<Flv_Tag> interleaved_tags(int count)
{
    std::vector<Stamp> stamps;
    for (int i = 0; i < count; ++i) {
        stamps.emplace_back(V, i * 33);
        stamps.emplace_back(A, i * 23);
    }
    return tags_of(stamps);
}

TEST(Flv_Tags, JitteredSoundStampsMoveBothWaysWithinTheirBoundAsTheSeedSays)
{
    constexpr int count = 200;
    const std::vector<Flv_Tag> original = interleaved_tags(count);
    std::vector<Flv_Tag> jittered = original;
    sound_stamps_jittering(20, 7)(jittered);
    int earlier = 0;
    int later = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const std::int64_t by = jittered[i].time_ms - original[i].time_ms;
        if (original[i].type == V) {
            EXPECT_EQ(by, 0);
            continue;
        }
        EXPECT_GE(jittered[i].time_ms, 0);
        EXPECT_LE(std::abs(by), 20);
        earlier += by < 0;
        later += by > 0;
    }
    EXPECT_GT(earlier, count / 4);
    EXPECT_GT(later, count / 4);

    std::vector<Flv_Tag> again = original;
    sound_stamps_jittering(20, 7)(again);
    EXPECT_EQ(stamps_of(again), stamps_of(jittered));
    std::vector<Flv_Tag> other = original;
    sound_stamps_jittering(20, 8)(other);
    EXPECT_NE(stamps_of(other), stamps_of(jittered));
}

TEST(Flv_Tags, AFileRewrittenUnchangedIsTheSameFile)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    Temp_Dir files;
    ASSERT_TRUE(rewrite_flv(video.path, files / "same.flv", [](std::vector<Flv_Tag>&) {}));
    EXPECT_EQ(read_file(files / "same.flv"), read_file(video.path));
}

TEST(Flv_Tags, AJoinedFileHoldsEachPieceAfterTheOtherEachStampedFromItsOwnStart)
{
    Temp_Dir files;
    // Signature, version, flags (4: sound, 1: pictures), the header's size,
    // and the PreviousTagSize before the first tag.
    const std::string sound_and_pictures("FLV\x01\x05\0\0\0\x09\0\0\0\0", 13);
    const std::string sound_only("FLV\x01\x04\0\0\0\x09\0\0\0\0", 13);
    const Flv_File first{sound_and_pictures, tags_of({{S, 0}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}})};
    const Flv_File second{sound_only, tags_of({{S, 0}, {A, 0}, {V, 40}, {A, 1020}})};
    ASSERT_TRUE(write_flv(files / "first.flv", first));
    ASSERT_TRUE(write_flv(files / "second.flv", second));
    ASSERT_TRUE(join_flv({files / "first.flv", files / "second.flv", files / "first.flv"}, files / "joined.flv"));

    const std::optional<Flv_File> joined = read_flv(files / "joined.flv");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->header, first.header);
    // The first's script tag only; every piece's data in its order.
    const std::vector<Stamp> expected = {{S, 0}, {V, 0},    {A, 0}, {V, 1000}, {A, 1000}, {A, 0},    {V, 40},
                                         {A, 1020}, {V, 0}, {A, 0}, {V, 1000}, {A, 1000}};
    EXPECT_EQ(stamps_of(joined->tags), expected);
    std::vector<std::string> data;
    for (const Flv_Tag& tag : joined->tags)
        data.push_back(tag.data);
    EXPECT_EQ(data, (std::vector<std::string>{"0", "1", "2", "3", "4", "1", "2", "3", "1", "2", "3", "4"}));

    EXPECT_FALSE(join_flv({files / "first.flv", files / "missing.flv"}, files / "not_joined.flv"));
    EXPECT_FALSE(join_flv({}, files / "nothing.flv"));
}

// Each packet's stream type and time as FFmpeg's FLV demuxer reads them.
std::vector<Stamp> demuxed_stamps(const std::string& path)
{
    silence_ffmpeg(); // of the stamps out of order, which are meant
    std::vector<Stamp> stamps;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return stamps;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(format, packet) >= 0) {
        const AVStream* stream = format->streams[packet->stream_index];
        stamps.emplace_back(stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? A : V,
                            av_rescale_q(packet->dts, stream->time_base, AVRational{1, 1000}));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return stamps;
}

TEST(Flv_Tags, ARewrittenFileReadsBackWithItsNewStamps)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    Temp_Dir files;
    const Flv_Rewrite rewrite = [](std::vector<Flv_Tag>& tags) {
        sound_stored_later(700)(tags);
        stamps_stepping(2000, -1500, Flv_Streams::both)(tags);
    };
    ASSERT_TRUE(rewrite_flv(video.path, files / "rewritten.flv", rewrite));
    const std::optional<Flv_File> written = read_flv(files / "rewritten.flv");
    ASSERT_TRUE(written);
    std::vector<Stamp> expected = stamps_of(written->tags);
    ASSERT_EQ(expected.front().first, S);
    expected.erase(expected.begin());
    EXPECT_EQ(demuxed_stamps(files / "rewritten.flv"), expected);
}

} // namespace
