// Files as other muxers leave them play as well as files made well: sound
// stored well before or after the pictures of its time, sound stamps that
// drift against its samples, zigzag or jitter, stamps that jump or step
// back, once or for good, files joined from pieces each stamped from 0,
// stamped from an hour on or across 2^31 ms; and streams that have nothing
// for a while: a slide show, pictures frozen, a gap in the sound. The
// player hears such a file's sound whole, back to back as decoded (a gap
// as silence in its place), shows its pictures by the clock, which never
// runs back, and ends in real time; a step in the stamps plays on as the
// content does.

#include "tests/support/flv_tags.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timed_pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using std::chrono::seconds;

// A play ends within its length and this: what a busy machine and the
// sanitizers add to a real-time play.
constexpr seconds end_bound{10};

// Of the file's sound, at least this share reaches the device, and no more
// than its inverse: decoders and the encoder's padding cost a few ms at the
// ends, never a second.
constexpr double heard_share = 0.95;

// A gap in the sound is heard as silence this near its length and place.
constexpr int gap_heard_within_ms = 300;

// After a join, the pictures are drawn as far ahead of the clock as before
// it, within this: the median of each piece's, which a busy machine's late
// draws do not move.
constexpr int join_offset_within_ms = 10;

constexpr int one_hour_ms = 60 * 60 * 1000;
constexpr int two_hours_ms = 2 * one_hour_ms;
constexpr int reaching_2_31_ms_at_3_s = (1u << 31) - 3000;

// Seconds of the file, from one to the other; none when equal.
struct Span {
    double from = 0;
    double to = 0;
};

struct Interleave_Case {
    const char* name;
    double seconds;
    int frame_rate;
    Flv_Rewrite rewrite;
    // Of the pictures, only every this many-th written; none in no_pictures.
    int one_picture_in = 1;
    Span no_pictures = {};
    // No sound in the file there: heard as one silence of its length at its
    // place, and no other break.
    Span no_sound = {};
    // Where the pieces of a file joined each stamped from 0 begin, in ms of
    // the file as made: each piece's pictures are drawn as far ahead of the
    // clock as the first one's.
    std::vector<std::int64_t> joins_ms = {};
};

void PrintTo(const Interleave_Case& c, std::ostream* out)
{
    *out << c.name;
}

const Flv_Rewrite unchanged = [](std::vector<Flv_Tag>&) {};
const std::vector<std::int64_t> three_pieces = {4000, 8000};

const Interleave_Case cases[] = {
    {"as_muxed", 6, 30, [](std::vector<Flv_Tag>&) {}},
    {"sound_stored_0_6_s_late", 6, 30, sound_stored_later(600)},
    {"sound_stored_1_5_s_late", 8, 30, sound_stored_later(1500)},
    {"sound_stored_0_6_s_early", 6, 30, sound_stored_later(-600)},
    {"sound_stored_0_3_s_late_at_60_pictures_a_second", 6, 60, sound_stored_later(300)},
    {"sound_stamps_0_5_percent_fast", 20, 30, sound_stamps_drifting(1.005)},
    {"sound_stamps_0_5_percent_slow", 20, 30, sound_stamps_drifting(0.995)},
    {"stamps_back_to_0_halfway", 8, 30, stamps_stepping(4000, -4000, Flv_Streams::both)},
    {"sound_stamps_2_h_on_from_3_s", 6, 30, stamps_stepping(3000, two_hours_ms, Flv_Streams::sound)},
    {"one_sound_stamp_2_h_on_at_3_s", 6, 30, stamps_stepping(3000, two_hours_ms, Flv_Streams::sound, true)},
    {"stamps_2_h_on_from_3_s", 6, 30, stamps_stepping(3000, two_hours_ms, Flv_Streams::both)},
    {"stamps_3_s_back_at_4_s", 8, 30, stamps_stepping(4000, -3000, Flv_Streams::both)},
    {"picture_stamps_back_to_0_at_4_s", 6, 30, stamps_stepping(4000, -4000, Flv_Streams::pictures)},
    {"a_picture_every_12_s", 60, 1, unchanged, 12},
    {"pictures_frozen_from_5_s_to_17_s", 25, 30, unchanged, 1, {5, 17}},
    {"pictures_only_at_0_to_3_s_and_33_to_36_s", 36, 30, unchanged, 1, {3, 33}},
    {"three_pieces_joined_each_stamped_from_0", 12, 30, stamps_restarting(three_pieces), 1, {}, {}, three_pieces},
    {"stamps_from_1_h", 6, 30, stamps_stepping(0, one_hour_ms, Flv_Streams::both)},
    {"sound_stamps_from_1_h_picture_stamps_from_0", 6, 30, stamps_stepping(0, one_hour_ms, Flv_Streams::sound)},
    {"stamps_crossing_2_31_ms_at_3_s", 6, 30, stamps_stepping(0, reaching_2_31_ms_at_3_s, Flv_Streams::both)},
    {"every_other_sound_stamp_0_5_s_late", 10, 30, sound_stamps_zigzag(500)},
    {"sound_stamps_jittering_20_ms", 10, 30, sound_stamps_jittering(20, 1)},
    {"a_15_s_gap_in_the_sound_at_5_s", 25, 30, unchanged, 1, {}, {5, 20}},
};

class Flash_Player_Interleave : public testing::TestWithParam<Interleave_Case> {};

// The median of the ahead_ms of the pictures drawn in each piece of a
// joined file; a piece with none drawn has none.
std::vector<std::vector<int>> ahead_by_piece(const Heard_Play& heard, const Numbered_Video& made,
                                             const std::vector<std::int64_t>& joins_ms)
{
    std::vector<std::vector<int>> pieces(joins_ms.size() + 1);
    for (const Shown_Picture& picture : heard.play.shown) {
        const int time = picture_time_ms(picture.number, made.start_ms, made.frame_rate);
        const auto piece = std::upper_bound(joins_ms.begin(), joins_ms.end(), time) - joins_ms.begin();
        pieces[piece].push_back(picture.ahead_ms);
    }
    return pieces;
}

int median(std::vector<int> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void expect_pieces_as_far_ahead_as_the_first(const Heard_Play& heard, const Numbered_Video& made,
                                             const std::vector<std::int64_t>& joins_ms)
{
    const std::vector<std::vector<int>> pieces = ahead_by_piece(heard, made, joins_ms);
    std::string medians;
    for (const std::vector<int>& piece : pieces)
        medians += (medians.empty() ? "" : ", ") + (piece.empty() ? "none" : std::to_string(median(piece)));
    std::printf("pictures ahead of the clock, the median of each piece: %s ms\n", medians.c_str());
    for (const std::vector<int>& piece : pieces)
        ASSERT_FALSE(piece.empty()) << "a piece with no picture drawn";
    const int first = median(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LE(std::abs(median(pieces[i]) - first), join_offset_within_ms) << "piece " << i + 1;
}

void expect_the_gap_heard_as_silence(const Heard_Sound& sound, const Span& gap)
{
    ASSERT_EQ(sound.breaks.size(), 1u) << describe_breaks(sound.breaks);
    const Sound_Break& heard = sound.breaks.front();
    EXPECT_EQ(heard.kind, Sound_Break::Kind::silence) << describe_breaks(sound.breaks);
    EXPECT_NEAR(heard.length_ms, (gap.to - gap.from) * 1000, gap_heard_within_ms);
    // The file's sound starts at 0.
    EXPECT_NEAR(heard.at_ms - sound.first_ms, gap.from * 1000, gap_heard_within_ms);
}

TEST_P(Flash_Player_Interleave, SoundIsHeardWholeAndPicturesFollowItToTheEnd)
{
    const Interleave_Case& c = GetParam();
    Temp_Dir files;
    Numbered_Layout layout;
    layout.seconds = layout.sound_to = c.seconds;
    layout.frame_rate = c.frame_rate;
    layout.one_picture_in = c.one_picture_in;
    layout.pictures_gap_from = c.no_pictures.from;
    layout.pictures_gap_to = c.no_pictures.to;
    layout.gap_from = c.no_sound.from;
    layout.gap_to = c.no_sound.to;
    const Numbered_Video made = make_numbered_video(files / "made.flv", layout);
    ASSERT_FALSE(made.path.empty());
    ASSERT_GE(made.start_ms, 0);
    ASSERT_TRUE(rewrite_flv(made.path, files / "rewritten.flv", c.rewrite));
    Numbered_Video video = made;
    video.path = files / "rewritten.flv";
    // Where the file's start now lies before its first picture.
    video.start_ms = first_picture_ms(video.path);
    ASSERT_GE(video.start_ms, 0);

    const auto length = seconds(static_cast<int>(c.seconds + 0.5));
    const auto started = std::chrono::steady_clock::now();
    const Heard_Play heard = play_numbered_video_heard(video, length + end_bound);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const double gap_s = c.no_sound.to - c.no_sound.from;
    const int sound_ms = static_cast<int>((c.seconds - gap_s) * 1000);
    std::printf("%s: heard %d of %d ms of sound (%.1f%%), from %d to %d ms of the recording; breaks: %s; "
                "%s after %.1f s of %g s\n",
                c.name, heard.sound.sound_ms, sound_ms, 100.0 * heard.sound.sound_ms / sound_ms,
                heard.sound.first_ms, heard.sound.last_ms, describe_breaks(heard.sound.breaks).c_str(),
                heard.play.ended ? "ended" : "not ended", took, c.seconds);
    EXPECT_GE(heard.sound.sound_ms, heard_share * sound_ms);
    EXPECT_LE(heard.sound.sound_ms, sound_ms / heard_share);
    if (gap_s > 0)
        expect_the_gap_heard_as_silence(heard.sound, c.no_sound);
    else
        EXPECT_TRUE(heard.sound.breaks.empty()) << describe_breaks(heard.sound.breaks);
    EXPECT_TRUE(heard.play.ended) << "not ended within its length and " << end_bound.count() << " s";
    EXPECT_EQ(heard.play.ended_generations, std::vector<std::uint64_t>{heard.play.generation});
    expect_timed_by_the_clock(heard.play, video);
    expect_clock_never_back(heard.play);
    // A busy machine may drop a picture now and then; a step in the stamps
    // taken for lateness drops them by the hundred.
    EXPECT_LE(heard.play.dropped, video.pictures / 4);
    if (!c.joins_ms.empty())
        expect_pieces_as_far_ahead_as_the_first(heard, made, c.joins_ms);
}

INSTANTIATE_TEST_SUITE_P(Files, Flash_Player_Interleave, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Interleave_Case>& info) { return info.param.name; });

} // namespace
