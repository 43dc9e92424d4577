// Files as other muxers leave them play as well as files made well: sound
// stored well before or after the pictures of its time, sound stamps that
// drift against its samples, zigzag or jitter, stamps that jump or step
// back, once or for good, files joined from pieces made each on its own,
// stamped from an hour on or across 2^31 ms; one tag stamped off, a
// picture's composition time far from its decode time; and streams that
// have nothing for a while: a slide show, pictures frozen, a gap in the
// sound. The player hears such a file's sound whole, back to back as
// decoded (a gap as silence in its place), shows its pictures by the
// clock, which never runs back, and ends in real time; a step in the stamps
// plays on as the content does, one stamp off costs only its own tag, and
// each piece of a joined file plays its pictures with its own sound.

#include "tests/support/flv_tags.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timed_pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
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

// After a join, the pictures are drawn as far ahead of their piece's sound
// as before it, within this: the median of each piece's, which a busy
// machine's late draws do not move.
constexpr int join_offset_within_ms = 10;

// Where pieces are joined, their own sound breaks: each tone starts again
// from its phase 0, after the mp3 padding of the piece before and the
// priming of its own, which are near silence. Heard within this of the
// join, and nowhere else.
constexpr int join_break_within_ms = 100;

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
    // The file joined from this many pieces of equal length (without gaps),
    // made each on its own with its own sound and stamped from 0, the
    // pictures numbered on from the piece before: the tags of one after the
    // other's, as a joining tool copies them.
    int pieces = 1;
    Numbered_Codec codec = Numbered_Codec::sorenson;
};

void PrintTo(const Interleave_Case& c, std::ostream* out)
{
    *out << c.name;
}

const Flv_Rewrite unchanged = [](std::vector<Flv_Tag>&) {};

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
    {"three_pieces_joined_each_stamped_from_0", 12, 30, unchanged, 1, {}, {}, 3},
    {"stamps_from_1_h", 6, 30, stamps_stepping(0, one_hour_ms, Flv_Streams::both)},
    {"sound_stamps_from_1_h_picture_stamps_from_0", 6, 30, stamps_stepping(0, one_hour_ms, Flv_Streams::sound)},
    {"stamps_crossing_2_31_ms_at_3_s", 6, 30, stamps_stepping(0, reaching_2_31_ms_at_3_s, Flv_Streams::both)},
    {"every_other_sound_stamp_0_5_s_late", 10, 30, sound_stamps_zigzag(500)},
    {"sound_stamps_jittering_20_ms", 10, 30, sound_stamps_jittering(20, 1)},
    {"a_15_s_gap_in_the_sound_at_5_s", 25, 30, unchanged, 1, {}, {5, 20}},
    {"one_sound_tag_at_5_s_stamped_5_s_early", 10, 30, stamps_stepping(5000, -5000, Flv_Streams::sound, true)},
    {"one_sound_tag_at_5_s_stamped_5_s_late", 10, 30, stamps_stepping(5000, 5000, Flv_Streams::sound, true)},
    {"one_picture_tag_at_5_s_stamped_3_s_late", 10, 30, stamps_stepping(5000, 3000, Flv_Streams::pictures, true)},
    {"stamps_0_5_s_back_at_4_s", 10, 30, stamps_stepping(4000, -500, Flv_Streams::both)},
    {"one_picture_of_a_slide_show_stamped_2_h_on", 20, 1,
     stamps_stepping(8000, two_hours_ms, Flv_Streams::pictures, true), 4},
    {"b_frames_with_one_composition_time_600_s_on", 10, 30, composition_time_moved(3000, 600000), 1, {}, {}, 1,
     Numbered_Codec::h264_b_frames},
    {"sound_stamps_jittering_40_ms", 10, 30, sound_stamps_jittering(40, 1)},
    {"a_150_ms_gap_in_the_sound_at_5_s", 10, 30, unchanged, 1, {}, {5, 5.15}},
};

class Flash_Player_Interleave : public testing::TestWithParam<Interleave_Case> {};

// A piece of a joined file: its first picture's number, where its sound
// starts on the file's sound played back to back (after the whole sound of
// the pieces before, their padding and priming too), and where its first
// picture lies from its own start.
struct Joined_Piece {
    int first_number;
    double sound_from_ms;
    int start_ms;
};

// The file `c` says, made as `layout` says, in `files`: one file, or the
// pieces joined. Its path is empty when it cannot be made.
Numbered_Video make_file(const Interleave_Case& c, Numbered_Layout layout, const Temp_Dir& files,
                         std::vector<Joined_Piece>& pieces)
{
    if (c.pieces <= 1)
        return make_numbered_video(files / "made.flv", layout);
    layout.seconds = layout.sound_to = c.seconds / c.pieces;
    Numbered_Video joined;
    std::vector<std::string> paths;
    double sound_ms = 0;
    for (int i = 0; i < c.pieces; ++i) {
        layout.first_number = joined.pictures;
        const Numbered_Video piece = make_numbered_video(files / ("piece_" + std::to_string(i) + ".flv"), layout);
        // The next piece's sound starts where this one's, played whole,
        // ends: its mp3 padding and priming make it longer than its pictures.
        const double piece_sound_ms = piece.path.empty() ? -1 : decoded_sound_ms(piece.path);
        if (piece_sound_ms <= 0 || piece.start_ms < 0)
            return {};
        pieces.push_back({piece.first_number, sound_ms, piece.start_ms});
        sound_ms += piece_sound_ms;
        paths.push_back(piece.path);
        joined.pictures += piece.pictures;
    }
    if (!join_flv(paths, files / "made.flv"))
        return {};
    joined.path = files / "made.flv";
    joined.frame_rate = c.frame_rate;
    joined.start_ms = first_picture_ms(joined.path);
    return joined;
}

std::size_t piece_of(int number, const std::vector<Joined_Piece>& pieces)
{
    std::size_t piece = 0;
    while (piece + 1 < pieces.size() && number >= pieces[piece + 1].first_number)
        ++piece;
    return piece;
}

int median(std::vector<int> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each piece's pictures drawn as far ahead of its own sound as the first
// piece's. A picture is due by its number: where its piece's sound starts,
// plus where the piece's first picture lies from the piece's start, plus
// one picture's time for each number since that first picture.
void expect_pieces_as_far_ahead_as_the_first(const Heard_Play& heard, const std::vector<Joined_Piece>& pieces,
                                             int frame_rate)
{
    std::vector<std::vector<int>> ahead(pieces.size());
    for (const Shown_Picture& picture : heard.play.shown) {
        const std::size_t index = piece_of(picture.number, pieces);
        const Joined_Piece& piece = pieces[index];
        const double due_ms = piece.sound_from_ms
            + picture_time_ms(picture.number - piece.first_number, piece.start_ms, frame_rate);
        ahead[index].push_back(static_cast<int>(std::lround(due_ms - static_cast<double>(picture.clock_ms))));
    }
    std::string starts;
    std::string medians;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        starts += (i ? ", " : "") + std::to_string(std::lround(pieces[i].sound_from_ms));
        medians += (i ? ", " : "") + (ahead[i].empty() ? std::string("none") : std::to_string(median(ahead[i])));
    }
    std::printf("pieces' sound from %s ms; pictures ahead of their piece's sound, the median of each piece: %s ms\n",
                starts.c_str(), medians.c_str());
    for (const std::vector<int>& piece : ahead)
        ASSERT_FALSE(piece.empty()) << "a piece with no picture drawn";
    const int first = median(ahead.front());
    for (std::size_t i = 1; i < ahead.size(); ++i)
        EXPECT_LE(std::abs(median(ahead[i]) - first), join_offset_within_ms) << "piece " << i + 1;
}

// Every break heard lies, whole, within join_break_within_ms of a join:
// where the sound of a piece after the first starts, in the recording. The
// first sound heard is the first piece's tone, which starts where its
// first picture lies.
void expect_breaks_only_at_the_joins(const Heard_Sound& sound, const std::vector<Joined_Piece>& pieces)
{
    std::vector<double> joins;
    std::string told;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        joins.push_back(sound.first_ms + pieces[i].sound_from_ms - pieces.front().start_ms);
        told += (i > 1 ? ", " : "") + std::to_string(std::lround(joins.back()));
    }
    int astray = 0;
    for (const Sound_Break& heard : sound.breaks) {
        const auto near = [&](double join) {
            return heard.at_ms >= join - join_break_within_ms
                && heard.at_ms + heard.length_ms <= join + join_break_within_ms;
        };
        astray += std::none_of(joins.begin(), joins.end(), near);
    }
    EXPECT_EQ(astray, 0) << "breaks away from the joins at " << told << " ms of the recording: "
                         << describe_breaks(sound.breaks);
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
    layout.codec = c.codec;
    std::vector<Joined_Piece> pieces;
    const Numbered_Video made = make_file(c, layout, files, pieces);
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
    else if (!pieces.empty())
        expect_breaks_only_at_the_joins(heard.sound, pieces);
    else
        EXPECT_TRUE(heard.sound.breaks.empty()) << describe_breaks(heard.sound.breaks);
    EXPECT_TRUE(heard.play.ended) << "not ended within its length and " << end_bound.count() << " s";
    EXPECT_EQ(heard.play.ended_generations, std::vector<std::uint64_t>{heard.play.generation});
    expect_timed_by_the_clock(heard.play, video);
    expect_clock_never_back(heard.play);
    // A busy machine may drop a picture now and then; a step in the stamps
    // taken for lateness drops them by the hundred.
    EXPECT_LE(heard.play.dropped, video.pictures / 4);
    if (!pieces.empty())
        expect_pieces_as_far_ahead_as_the_first(heard, pieces, c.frame_rate);
}

INSTANTIATE_TEST_SUITE_P(Files, Flash_Player_Interleave, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Interleave_Case>& info) { return info.param.name; });

} // namespace
