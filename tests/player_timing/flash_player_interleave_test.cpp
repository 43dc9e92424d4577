// Files as other muxers leave them play as well as files made well: sound
// stored well before or after the pictures of its time, sound stamps that
// drift against its samples, and stamps that jump or step back, once or for
// good. The player hears such a file's sound whole, back to back as
// decoded, shows its pictures by the clock and ends in real time; a step
// in the stamps plays on as the content does.

#include "tests/support/flv_tags.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timed_pictures.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using std::chrono::seconds;

// A play ends within its length and this: what a busy machine and the
// sanitizers add to a real-time play.
constexpr seconds end_bound{10};

// Of the file's sound, at least this share reaches the device, and no more
// than its inverse: decoders and the encoder's padding cost a few ms at the
// ends, never a second.
constexpr double heard_share = 0.95;

constexpr int two_hours_ms = 2 * 60 * 60 * 1000;

struct Interleave_Case {
    const char* name;
    double seconds;
    int frame_rate;
    Flv_Rewrite rewrite;
};

void PrintTo(const Interleave_Case& c, std::ostream* out)
{
    *out << c.name;
}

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
};

class Flash_Player_Interleave : public testing::TestWithParam<Interleave_Case> {};

TEST_P(Flash_Player_Interleave, SoundIsHeardWholeAndPicturesFollowItToTheEnd)
{
    const Interleave_Case& c = GetParam();
    Temp_Dir files;
    Numbered_Layout layout;
    layout.seconds = layout.sound_to = c.seconds;
    layout.frame_rate = c.frame_rate;
    Numbered_Video video = make_numbered_video(files / "made.flv", layout);
    ASSERT_FALSE(video.path.empty());
    ASSERT_GE(video.start_ms, 0);
    ASSERT_TRUE(rewrite_flv(video.path, files / "rewritten.flv", c.rewrite));
    video.path = files / "rewritten.flv";

    const auto length = seconds(static_cast<int>(c.seconds + 0.5));
    const auto started = std::chrono::steady_clock::now();
    const Heard_Play heard = play_numbered_video_heard(video, length + end_bound);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const int sound_ms = static_cast<int>(c.seconds * 1000);
    std::printf("%s: heard %d of %d ms of sound (%.1f%%), from %d to %d ms of the recording; breaks: %s; "
                "%s after %.1f s of %g s\n",
                c.name, heard.sound.sound_ms, sound_ms, 100.0 * heard.sound.sound_ms / sound_ms,
                heard.sound.first_ms, heard.sound.last_ms, describe_breaks(heard.sound.breaks).c_str(),
                heard.play.ended ? "ended" : "not ended", took, c.seconds);
    EXPECT_GE(heard.sound.sound_ms, heard_share * sound_ms);
    EXPECT_LE(heard.sound.sound_ms, sound_ms / heard_share);
    EXPECT_TRUE(heard.sound.breaks.empty()) << describe_breaks(heard.sound.breaks);
    EXPECT_TRUE(heard.play.ended) << "not ended within its length and " << end_bound.count() << " s";
    EXPECT_EQ(heard.play.ended_generations, std::vector<std::uint64_t>{heard.play.generation});
    expect_timed_by_the_clock(heard.play, video);
    // A busy machine may drop a picture now and then; a step in the stamps
    // taken for lateness drops them by the hundred.
    EXPECT_LE(heard.play.dropped, video.pictures / 4);
}

INSTANTIATE_TEST_SUITE_P(Files, Flash_Player_Interleave, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Interleave_Case>& info) { return info.param.name; });

} // namespace
