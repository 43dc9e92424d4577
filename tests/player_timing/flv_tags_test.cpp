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

// A, V and S shorten the tag types so the expected tables below read as compact type and time
// pairs.
constexpr auto A = Flv_Tag_Type::audio;
constexpr auto V = Flv_Tag_Type::video;
constexpr auto S = Flv_Tag_Type::script;

// Each tag's data is its own index as text, e.g. {{S, 0}, {V, 0}} gives data "0" and "1", so after
// any rewrite or join a tag's data still names the original tag it came from.
std::vector<Flv_Tag> tags_of(const std::vector<Stamp>& stamps)
{
    std::vector<Flv_Tag> tags;
    for (const Stamp& stamp : stamps)
        tags.push_back({stamp.first, stamp.second, std::to_string(tags.size())});
    return tags;
}

// Drops the data and keeps type and time, so comparisons check only the order and stamps of the
// tags.
std::vector<Stamp> stamps_of(const std::vector<Flv_Tag>& tags)
{
    std::vector<Stamp> stamps;
    for (const Flv_Tag& tag : tags)
        stamps.emplace_back(tag.type, tag.time_ms);
    return stamps;
}

// A named rewrite and the order and stamps the nine tags must have after it.
struct Rewrite_Case {
    const char* name;
    Flv_Rewrite rewrite;
    std::vector<Stamp> expected;
};

// Each case rewrites the same interleaved tags. For example, drifting by 1.005 scales only the
// sound stamps, so 2000 becomes 2010 and 3000 becomes 3015. The "one stamp" variants step only the
// tag at 2 s, so the sound at 3 s keeps 3000.
TEST(Flv_Tags, EachRewriteMovesOrRestampsTheTagsItSays)
{
    // A picture and a sound every second, interleaved by time.
    const std::vector<Stamp> original = {{S, 0},    {V, 0},    {A, 0},    {V, 1000}, {A, 1000},
                                         {V, 2000}, {A, 2000}, {V, 3000}, {A, 3000}};
    // Storing sound later changes the order but no stamp: with 1.5 s, the sound stamped 0 comes
    // after the picture stamped 1000. A negative amount moves the sound ahead of the pictures
    // instead.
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
        // Each case starts from a fresh copy, so rewrites never add up across cases.
        std::vector<Flv_Tag> tags = tags_of(original);
        // The rewrite works in place on the vector, moving, stamping or leaving each tag.
        c.rewrite(tags);
        EXPECT_EQ(stamps_of(tags), c.expected);
        // A tag's data goes where the tag goes.
        for (const Flv_Tag& tag : tags)
            EXPECT_EQ(tag.type, original[std::stoul(tag.data)].first);
    }
}

// A video tag as an FLV muxer writes it: frame type and codec, and for
// H.264 (codec 7) the packet type and the composition time in 24 signed
// bits, then the picture's bytes.
Flv_Tag video_tag(std::int64_t time_ms, int frame_type, int codec, int packet_type = 1, int composition_ms = 0)
{
    std::string data;
    // The frame type fills the high four bits and the codec the low four, so a key H.264 picture
    // starts with 0x17.
    data.push_back(static_cast<char>(frame_type << 4 | codec));
    // Only H.264 tags get the packet type and the three composition bytes. A Sorenson tag holds
    // the first byte and then the picture text.
    if (codec == 7) {
        data.push_back(static_cast<char>(packet_type));
        // The mask keeps a negative time in 24-bit two's complement. For example, -33 becomes
        // 0xFFFFDF, written high byte first.
        const auto bits = static_cast<std::uint32_t>(composition_ms) & 0xffffff;
        data.push_back(static_cast<char>(bits >> 16));
        data.push_back(static_cast<char>(bits >> 8 & 0xff));
        data.push_back(static_cast<char>(bits & 0xff));
    }
    // The picture text differs with each time, so any change past the composition bytes would show
    // in the data comparison.
    data += "picture at " + std::to_string(time_ms);
    return {V, time_ms, data};
}

// These frame types and codec ids fill the two halves of the first data byte that video_tag
// writes.
constexpr int key = 1;
constexpr int inter = 2;
constexpr int disposable = 3;
constexpr int h264 = 7;
constexpr int sorenson = 2;

// H.264 pictures with B-frames and sound around a key picture at 1 s, with
// tags that carry no H.264 picture between them.
std::vector<Flv_Tag> h264_tags()
{
    // By index: 0 is script, 1 is the setup tag, 2 is a key picture at 0, 3 is sound, 4 is inter
    // at 33, 5 is disposable at 66, 6 is sound, 7 is key at 1000, 8 is a Sorenson picture, 9 is an
    // end of sequence, 10 is inter at 1033 and 11 is inter at 1066. The cases name their tag by
    // this index.
    return {
        {S, 0, "script"},
        video_tag(0, key, h264, 0),               // the decoder's setup
        video_tag(0, key, h264, 1, 66),
        {A, 0, "sound"},
        video_tag(33, inter, h264, 1, 100),
        video_tag(66, disposable, h264, 1, -33),
        {A, 1000, "sound"},
        video_tag(1000, key, h264, 1, 66),
        video_tag(1010, inter, sorenson),
        video_tag(1020, inter, h264, 2),          // the end of a sequence
        video_tag(1033, inter, h264, 1, 100),
        video_tag(1066, inter, h264, 1, -33),
    };
}

// The moved index refers to the tag list that h264_tags builds.
struct Composition_Case {
    const char* name;
    Flv_Rewrite rewrite;
    int moved;                  // the tag whose composition time moves (-1: none)
    std::int64_t composition_ms; // its composition time then
};

// First checks that the unchanged tags read back with the times they were written with. Then each
// rewrite must change the composition bytes of at most one tag and nothing else.
TEST(Flv_Tags, ACompositionTimeMovedIsTheFirstInterPictureFromItsTimeOnly)
{
    const std::vector<Flv_Tag> original = h264_tags();
    // As the tags were written, and nothing but H.264 pictures with one.
    const std::vector<std::optional<std::int64_t>> written = {
        std::nullopt, std::nullopt, 66, std::nullopt, 100, -33, std::nullopt, 66,
        std::nullopt, std::nullopt, 100, -33};
    // The two lists must line up one to one, or the per-tag checks would compare the wrong
    // entries.
    ASSERT_EQ(original.size(), written.size());
    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(composition_time_ms(original[i]), written[i]) << "tag " << i;

    // From 1000, tag 7 is key, tag 8 is Sorenson and tag 9 ends a sequence, so tag 10 moves: 100 +
    // 600000 = 600100. From 34, tag 5 at 66 moves: -33 + 1000 = 967. Adding 9000000 to 100 passes
    // 8388607, so it stops at (1 << 23) - 1. From 1067 no picture follows, so no tag moves.
    const Composition_Case cases[] = {
        {"600 s on from 1 s: past the key picture and the tags without a picture", composition_time_moved(1000, 600000),
         10, 600100},
        {"600 s on from 0: past the key picture", composition_time_moved(0, 600000), 4, 600100},
        {"back from between pictures: a disposable one", composition_time_moved(50, -100), 5, -133},
        {"just past the first inter picture's time", composition_time_moved(34, 1000), 5, 967},
        {"to the end of 24 bits", composition_time_moved(1000, 9000000), 10, (1 << 23) - 1},
        {"after the last picture: none", composition_time_moved(1067, 600000), -1, 0},
    };
    for (const Composition_Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Flv_Tag> tags = original;
        c.rewrite(tags);
        ASSERT_EQ(tags.size(), original.size());
        for (std::size_t i = 0; i < tags.size(); ++i) {
            SCOPED_TRACE("tag " + std::to_string(i));
            EXPECT_EQ(tags[i].type, original[i].type);
            EXPECT_EQ(tags[i].time_ms, original[i].time_ms);
            // Every tag but the moved one keeps its bytes exactly.
            if (static_cast<int>(i) != c.moved) {
                EXPECT_EQ(tags[i].data, original[i].data);
                continue;
            }
            EXPECT_EQ(composition_time_ms(tags[i]), c.composition_ms);
            // The frame type, codec, packet type and picture as they were.
            ASSERT_EQ(tags[i].data.size(), original[i].data.size());
            // Bytes 0 and 1 are frame, codec and packet type, bytes 2 to 4 the composition time,
            // and the rest the picture. With equal sizes, only bytes 2 to 4 may differ.
            EXPECT_EQ(tags[i].data.substr(0, 2), original[i].data.substr(0, 2));
            EXPECT_EQ(tags[i].data.substr(5), original[i].data.substr(5));
        }
    }
}

// Sound stamped every 23 ms, pictures every 33 ms, from 0.
std::vector<Flv_Tag> interleaved_tags(int count)
{
    // Pictures and sounds alternate by index but not by time, because sound stamps grow by 23 ms
    // and pictures by 33 ms. The jitter test therefore compares each tag only with itself at the
    // same index.
    std::vector<Stamp> stamps;
    for (int i = 0; i < count; ++i) {
        stamps.emplace_back(V, i * 33);
        stamps.emplace_back(A, i * 23);
    }
    return tags_of(stamps);
}

// sound_stamps_jittering takes a bound of 20 ms and a seed. Each sound may move at most 20 ms and
// never below 0, and pictures stay put. More than 50 of the 200 sounds must move each way, and the
// seed alone must decide the result.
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
        // The first sound is stamped 0, so it may only move later or stay, never below 0.
        EXPECT_GE(jittered[i].time_ms, 0);
        EXPECT_LE(std::abs(by), 20);
        earlier += by < 0;
        later += by > 0;
    }
    // With count 200 the bar is 50 sounds in each direction, which a jitter that only ever moved
    // one way would fail.
    EXPECT_GT(earlier, count / 4);
    EXPECT_GT(later, count / 4);

    // The same seed on a fresh copy must give the same stamps, and a different seed different
    // ones.
    std::vector<Flv_Tag> again = original;
    sound_stamps_jittering(20, 7)(again);
    EXPECT_EQ(stamps_of(again), stamps_of(jittered));
    std::vector<Flv_Tag> other = original;
    sound_stamps_jittering(20, 8)(other);
    EXPECT_NE(stamps_of(other), stamps_of(jittered));
}

// An empty rewrite must give back the identical bytes, so reading and writing a file together lose
// nothing.
TEST(Flv_Tags, AFileRewrittenUnchangedIsTheSameFile)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    Temp_Dir files;
    ASSERT_TRUE(rewrite_flv(video.path, files / "same.flv", [](std::vector<Flv_Tag>&) {}));
    EXPECT_EQ(read_file(files / "same.flv"), read_file(video.path));
}

// The pieces are first, second and first again. The result keeps the first piece's header and
// script tag. Each later piece adds its tags after its own script tag, with its stamps as they
// were, so the second piece starts again from 0.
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
    // A missing piece or an empty list makes the join fail, and the test expects false for both.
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
    // If the file cannot be opened the list comes back empty, which then fails the comparison in
    // the caller.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return stamps;
    AVPacket* packet = av_packet_alloc();
    // Reading stops at the end of the file or on a read error. A failed packet allocation means no
    // packets are read at all.
    while (packet && av_read_frame(format, packet) >= 0) {
        const AVStream* stream = format->streams[packet->stream_index];
        // Any stream that is not audio is recorded as a picture.
        stamps.emplace_back(stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? A : V,
                            av_rescale_q(packet->dts, stream->time_base, AVRational{1, 1000}));
        // The packet is unreferenced each round so the one allocation can be reused without
        // holding the last packet's data.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return stamps;
}

// Two rewrites are chained: sound stored 0.7 s later, then all stamps 1.5 s back from 2 s. The
// expected list is what read_flv reads from the written file, less its leading script tag, so
// FFmpeg must see the same order and stamps.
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

namespace {

// Each picture packet's composition time as FFmpeg's FLV demuxer reads it:
// its presentation less its decoding time.
std::vector<std::int64_t> demuxed_composition_times(const std::string& path)
{
    // For each picture packet the list holds presentation time minus decoding time, in
    // milliseconds.
    std::vector<std::int64_t> times;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return times;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(format, packet) >= 0) {
        const AVStream* stream = format->streams[packet->stream_index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            times.push_back(av_rescale_q(packet->pts - packet->dts, stream->time_base, AVRational{1, 1000}));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return times;
}

// counted(200, 3) gives {200, 201, 202}.
std::vector<int> counted(int from, int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(from + i);
    return numbers;
}

// With first_number at 200, the 90 pictures must decode as 200 to 289 in display order, even
// though B-frames store them out of order.
TEST(Flv_Tags, AnH264NumberedFileHasBFramesAndEachPictureReadsAsItsNumber)
{
    Temp_Dir files;
    Numbered_Layout layout;
    layout.codec = Numbered_Codec::h264_b_frames;
    // Past 255: the lower row of stripes read too.
    layout.first_number = 200;
    const Numbered_Video video = make_numbered_video(files / "h264.flv", layout);
    ASSERT_FALSE(video.path.empty());
    EXPECT_EQ(video.pictures, 90);
    EXPECT_GE(video.start_ms, 0);
    EXPECT_EQ(decoded_picture_numbers(video.path), counted(200, 90));

    const std::optional<Flv_File> file = read_flv(video.path);
    ASSERT_TRUE(file);
    int pictures = 0;
    int shown_later = 0;
    int shown_earlier = 0;
    // Only tags with a composition time count. By the h264_tags table these are H.264 pictures of
    // packet type 1, so a setup tag is not counted.
    for (const Flv_Tag& tag : file->tags) {
        const std::optional<std::int64_t> composition_ms = composition_time_ms(tag);
        if (!composition_ms)
            continue;
        ++pictures;
        shown_later += *composition_ms > 0;
        shown_earlier += *composition_ms < 0;
    }
    EXPECT_EQ(pictures, 90);
    // Stored out of the order they are shown in: some shown after their
    // stamp. FFmpeg's muxer shifts the stamps so that none comes before.
    EXPECT_GT(shown_later, 0);
    // No picture may be shown before its stamp, as the comment above explains.
    EXPECT_EQ(shown_earlier, 0);
}

// No video tag may carry a composition time, and the count of video tags must equal the pictures
// decoded.
TEST(Flv_Tags, ASorensonNumberedFileReadsAsItsNumbersWithoutCompositionTimes)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    EXPECT_EQ(decoded_picture_numbers(video.path), counted(0, video.pictures));
    const std::optional<Flv_File> file = read_flv(video.path);
    ASSERT_TRUE(file);
    int pictures = 0;
    for (const Flv_Tag& tag : file->tags) {
        pictures += tag.type == V;
        EXPECT_FALSE(composition_time_ms(tag));
    }
    EXPECT_EQ(pictures, video.pictures);
}

TEST(Flv_Tags, AMovedCompositionTimeReadsBackThroughFfmpegOnOnePictureOnly)
{
    Temp_Dir files;
    Numbered_Layout layout;
    layout.codec = Numbered_Codec::h264_b_frames;
    const Numbered_Video video = make_numbered_video(files / "h264.flv", layout);
    ASSERT_FALSE(video.path.empty());
    ASSERT_TRUE(rewrite_flv(video.path, files / "moved.flv", composition_time_moved(1500, 600000)));

    // The rewrite keeps every tag, so index i in both lists is the same picture packet.
    const std::vector<std::int64_t> before = demuxed_composition_times(video.path);
    const std::vector<std::int64_t> after = demuxed_composition_times(files / "moved.flv");
    ASSERT_EQ(before.size(), 90u);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            moved.push_back(i);
    // Exactly one packet changes, and by exactly the 600000 ms added.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(after[moved[0]] - before[moved[0]], 600000);

    // The picture moved is the first inter picture stamped from 1.5 s on,
    // as the tags say.
    const std::optional<Flv_File> file = read_flv(files / "moved.flv");
    ASSERT_TRUE(file);
    // These are the tags with a composition time, the ones the demuxer returned as picture
    // packets, so moved[0] indexes them too. The size check guards that.
    std::vector<const Flv_Tag*> pictures;
    for (const Flv_Tag& tag : file->tags)
        if (composition_time_ms(tag))
            pictures.push_back(&tag);
    ASSERT_EQ(pictures.size(), after.size());
    const Flv_Tag& tag = *pictures[moved[0]];
    EXPECT_GE(tag.time_ms, 1500);
    // The high four bits of the first byte are the frame type, which must be inter.
    EXPECT_EQ(static_cast<std::uint8_t>(tag.data[0]) >> 4, inter);
    EXPECT_EQ(composition_time_ms(tag), after[moved[0]]);
    // Every earlier picture is either stamped before 1.5 s or a key picture, so the moved one is
    // the first inter picture from 1.5 s on.
    for (std::size_t i = 0; i < moved[0]; ++i)
        EXPECT_TRUE(pictures[i]->time_ms < 1500 || static_cast<std::uint8_t>(pictures[i]->data[0]) >> 4 == key)
            << "picture " << i;
}

} // namespace
