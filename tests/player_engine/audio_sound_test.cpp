// Decoded sound as the device plays it, written to a file by SDL's disk
// driver, against the ffmpeg tool's decoding of the same file converted to
// the device's format.

#include "player/audio/audio_decoder.h"
#include "player/audio/audio_library.h"
#include "player/audio/device_format.h"
#include "tests/player_engine/audio_doubles.h"
#include "tests/player_engine/video_file_feed.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Sound_Case {
    const char* name;
    const char* codec;
    int sample_rate;
    int channels;
    int tolerance; // largest difference from ffmpeg's sample
};

std::vector<std::int16_t> samples_of(const std::string& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The index of the first frame that is not silence; -1 when there is none.
long first_sound(const std::vector<std::int16_t>& samples)
{
    for (std::size_t frame = 0; frame + 1 < samples.size(); frame += 2)
        if (samples[frame] != 0 || samples[frame + 1] != 0)
            return static_cast<long>(frame / 2);
    return -1;
}

// Sets environment variables for one test and puts them back afterwards.
class Environment_Setting {
public:
    Environment_Setting(const char* name, const std::string& value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~Environment_Setting()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// Plays the file's sound through the disk driver and returns what the
// device was given, from its first buffer to its last. The sound is held
// back until `decoded_bytes` of it are decoded: the device takes a buffer
// in real time whether the decoder has kept up or not, and on a busy
// machine a late decoder would leave silence in the file that says nothing
// about the decoding.
std::vector<std::int16_t> play_through_disk(const Temp_Dir& dir, const std::string& path,
                                            int expected_ms, int decoded_bytes)
{
    const std::string played = dir / "played.raw";
    Environment_Setting driver("SDL_AUDIODRIVER", "disk");
    Environment_Setting file("SDL_DISKAUDIOFILE", played);
    Environment_Setting delay("SDL_DISKAUDIODELAY", "23");
    EXPECT_TRUE(start_audio_library());
    {
        Media_File media(path);
        EXPECT_NE(media.audio_stream(), nullptr);
        Test_Gate gate;
        gate.play_until = Sound_Allowance::none; // nothing plays yet
        Audio_Player player;
        player.set_sound_gate(&gate);
        player.activate();
        Audio_Decoder decoder(&player);
        EXPECT_TRUE(player.open());
        EXPECT_TRUE(decoder.open(media.audio_stream()));
        EXPECT_EQ(media.feed(nullptr, &decoder), 0);
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (player.get_queued_bytes() < decoded_bytes && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(10ms);
        EXPECT_GE(player.get_queued_bytes(), decoded_bytes);
        gate.play_until = Sound_Allowance::no_limit;
        while (player.get_clock_ms() < expected_ms && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(10ms);
        EXPECT_GE(player.get_clock_ms(), expected_ms);
        player.close(); // the last player: the device closes and its file is complete
        decoder.close();
    }
    release_audio_library();
    return samples_of(read_file(played));
}

class Audio_Sound : public testing::TestWithParam<Sound_Case> {};

TEST_P(Audio_Sound, plays_what_ffmpeg_decodes_at_the_right_pitch_without_gaps)
{
    const Sound_Case& c = GetParam();
    Temp_Dir dir;
    const std::string path = dir / "sound.flv";
    Flv_Fixture fixture;
    fixture.audio_codec = c.codec;
    fixture.sample_rate = c.sample_rate;
    fixture.channels = c.channels;
    fixture.tone_hz = 440;
    ASSERT_TRUE(make_flv(path, fixture));

    Program_Result decoded = run_ffmpeg({"-i", path, "-vn", "-ar", std::to_string(device_sample_rate),
                                         "-ac", "2", "-f", "s16le", "-"});
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
    const std::vector<std::int16_t> expected = samples_of(decoded.out);
    const long expected_start = first_sound(expected);
    ASSERT_GE(expected_start, 0);
    // Decoders and the converter keep their last frames until a stream's
    // end, which the player never announces: the last 4096 frames are not
    // compared.
    const long compared_frames = static_cast<long>(expected.size() / 2) - expected_start - 4096;
    ASSERT_GT(compared_frames, device_sample_rate / 2);

    const long compared_end = expected_start + compared_frames;
    const std::vector<std::int16_t> played =
        play_through_disk(dir, path, static_cast<int>(compared_end * 1000 / device_sample_rate) + 1,
                          static_cast<int>(compared_end * device_frame_bytes));
    const long played_start = first_sound(played);
    ASSERT_GE(played_start, 0);
    ASSERT_GE(static_cast<long>(played.size() / 2) - played_start, compared_frames);

    // Pitch and gaps are measured well inside the tone: codecs pad its end.
    const long tone_frames = static_cast<long>(fixture.seconds * device_sample_rate);
    const long pitch_from = tone_frames / 10;
    const long pitch_to = tone_frames * 8 / 10;
    int worst = 0;
    long worst_at = 0;
    long crossings = 0;
    long silent_run = 0;
    long longest_silence = 0;
    for (long frame = 0; frame < compared_frames; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            const int difference = std::abs(played[2 * (played_start + frame) + channel]
                                            - expected[2 * (expected_start + frame) + channel]);
            if (difference > worst) {
                worst = difference;
                worst_at = frame;
            }
        }
        const std::int16_t left = played[2 * (played_start + frame)];
        if (frame < pitch_to) {
            silent_run = left == 0 ? silent_run + 1 : 0;
            longest_silence = std::max(longest_silence, silent_run);
        }
        if (frame > pitch_from && frame < pitch_to
            && (played[2 * (played_start + frame - 1)] < 0) != (left < 0))
            ++crossings;
    }
    EXPECT_LE(worst, c.tolerance) << "at frame " << worst_at;
    EXPECT_LT(longest_silence, 64) << "frames of silence in the middle of the tone";
    const double pitch = crossings / 2.0 / (static_cast<double>(pitch_to - pitch_from) / device_sample_rate);
    EXPECT_NEAR(pitch, fixture.tone_hz, fixture.tone_hz * 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, Audio_Sound,
    testing::Values(Sound_Case{"pcm_44100_stereo", "pcm_s16le", 44100, 2, 0},
                    Sound_Case{"pcm_11025_mono", "pcm_s16le", 11025, 1, 0},
                    Sound_Case{"pcm_u8_22050_mono", "pcm_u8", 22050, 1, 0},
                    Sound_Case{"adpcm_22050_stereo", "adpcm_swf", 22050, 2, 0},
                    Sound_Case{"adpcm_11025_mono", "adpcm_swf", 11025, 1, 0},
                    Sound_Case{"mp3_44100_stereo", "libmp3lame", 44100, 2, 1},
                    Sound_Case{"mp3_22050_mono", "libmp3lame", 22050, 1, 1},
                    Sound_Case{"nellymoser_22050_mono", "nellymoser", 22050, 1, 1},
                    Sound_Case{"nellymoser_8000_mono", "nellymoser", 8000, 1, 1}),
    [](const testing::TestParamInfo<Sound_Case>& info) { return std::string(info.param.name); });

} // namespace
