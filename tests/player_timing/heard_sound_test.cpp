// How the tests hear what the sound device was given: a tone's length and
// its breaks, found in the ffmpeg tool's own decoding of a file with
// known edits, and in the device's recording of files played whole.

#include "tests/support/flv_fixture.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int frames_per_ms = 44100 / 1000; // 44.1, rounded down
// A break is placed within this of where it is: the length of an mp3
// frame, the most its encoder spreads an edge.
constexpr int placement_ms = 30;
// A gap in a file's tone is placed within this: the tone is left out a
// frame of 1024 samples (23 ms) at a time, then encoded.
constexpr int gap_placement_ms = 2 * placement_ms;

std::vector<std::int16_t> decoded_sound(const std::string& path)
{
    const Program_Result decoded = run_ffmpeg({"-i", path, "-vn", "-ar", "44100", "-ac", "2", "-f", "s16le", "-"});
    std::vector<std::int16_t> samples(decoded.out.size() / 2);
    std::memcpy(samples.data(), decoded.out.data(), samples.size() * 2);
    return decoded.exit_code == 0 ? samples : std::vector<std::int16_t>();
}

struct Edit_Case {
    const char* name;
    int removed_frames;  // sound left out at the edit
    int repeated_frames; // the sound before it played again
    int silent_frames;   // silence put in
    std::optional<Sound_Break::Kind> found; // the one break, or none
};

// The sound as the edit leaves it, at `frame`.
std::vector<std::int16_t> edited(std::vector<std::int16_t> samples, long frame, const Edit_Case& edit)
{
    const long at = 2 * frame;
    samples.erase(samples.begin() + at, samples.begin() + at + 2 * edit.removed_frames);
    const std::vector<std::int16_t> before(samples.begin() + at - 2 * edit.repeated_frames, samples.begin() + at);
    samples.insert(samples.begin() + at, before.begin(), before.end());
    samples.insert(samples.begin() + at, 2 * edit.silent_frames, 0);
    return samples;
}

TEST(Heard_Sound, ATonesBreaksAreFoundWhereTheyAre)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    const std::vector<std::int16_t> decoded = decoded_sound(video.path);
    ASSERT_FALSE(decoded.empty());
    const Heard_Sound clean = hear_tone(decoded, numbered_tone_hz);
    EXPECT_NEAR(clean.sound_ms, 3000, placement_ms);

    // Not whole periods of the tone (100.2 frames), which would leave its
    // phase where it was. Silence too short to hear as one is a cut.
    const Edit_Case cases[] = {
        {"as decoded", 0, 0, 0, std::nullopt},
        {"37 ms left out", 37 * frames_per_ms, 0, 0, Sound_Break::Kind::cut},
        {"3 ms left out", 3 * frames_per_ms, 0, 0, Sound_Break::Kind::cut},
        {"40 ms played again", 0, 40 * frames_per_ms, 0, Sound_Break::Kind::cut},
        {"1 ms of silence put in", 0, 0, frames_per_ms, Sound_Break::Kind::cut},
        {"4 ms of silence put in", 0, 0, 4 * frames_per_ms, Sound_Break::Kind::cut},
        {"6 ms of silence put in", 0, 0, 6 * frames_per_ms, Sound_Break::Kind::silence},
        {"300 ms of silence put in", 0, 0, 300 * frames_per_ms, Sound_Break::Kind::silence},
    };
    constexpr int edit_ms = 1500;
    for (const Edit_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Heard_Sound heard = hear_tone(edited(decoded, edit_ms * frames_per_ms, c), numbered_tone_hz);
        EXPECT_NEAR(heard.sound_ms, clean.sound_ms + (c.repeated_frames - c.removed_frames) / frames_per_ms
                        + (c.found == Sound_Break::Kind::cut ? c.silent_frames / frames_per_ms : 0),
                    2);
        ASSERT_EQ(heard.breaks.size(), c.found ? 1u : 0u) << describe_breaks(heard.breaks);
        if (!c.found)
            continue;
        const Sound_Break& found = heard.breaks.front();
        EXPECT_EQ(found.kind, *c.found);
        EXPECT_NEAR(found.at_ms, edit_ms, placement_ms);
        if (found.kind == Sound_Break::Kind::silence) {
            EXPECT_NEAR(found.length_ms, c.silent_frames / frames_per_ms, 1);
        }
    }
}

// The device's recording of a file whose sound is whole has no break; of a
// file with a gap in its sound, that gap alone, as silence.
TEST(Heard_Sound, TheDeviceHearsAFilesSoundAndItsGapsOnly)
{
    struct Recorded_Case {
        const char* name;
        Numbered_Layout layout;
    } cases[] = {
        {"sound throughout", {3, 0, 0, 3}},
        {"a 1 s gap at 2 s", {5, 0, 0, 5, 2, 3}},
    };
    Temp_Dir files;
    int made = 0;
    for (const Recorded_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Numbered_Video video = make_numbered_video(files / (std::to_string(made++) + ".flv"), c.layout);
        ASSERT_FALSE(video.path.empty());
        const Heard_Play heard = play_numbered_video_heard(video, std::chrono::seconds(60));
        ASSERT_TRUE(heard.play.ended);
        std::printf("heard %d ms; breaks: %s\n", heard.sound.sound_ms, describe_breaks(heard.sound.breaks).c_str());

        const double gap_ms = (c.layout.gap_to - c.layout.gap_from) * 1000;
        const double sound_ms = (c.layout.sound_to - c.layout.sound_from) * 1000 - gap_ms;
        EXPECT_GE(heard.sound.sound_ms, 0.95 * sound_ms);
        EXPECT_LE(heard.sound.sound_ms, 1.05 * sound_ms);
        ASSERT_EQ(heard.sound.breaks.size(), gap_ms > 0 ? 1u : 0u) << describe_breaks(heard.sound.breaks);
        if (gap_ms > 0) {
            const Sound_Break& gap = heard.sound.breaks.front();
            EXPECT_EQ(gap.kind, Sound_Break::Kind::silence);
            EXPECT_NEAR(gap.at_ms - heard.sound.first_ms, c.layout.gap_from * 1000, gap_placement_ms);
            EXPECT_NEAR(gap.length_ms, gap_ms, gap_placement_ms);
        }
    }
}

} // namespace
