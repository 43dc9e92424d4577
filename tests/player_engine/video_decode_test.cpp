// Decoded and scaled pictures against the ffmpeg tool's own decoding of the
// same file, bit for bit.

#include "player/video/video_decoder.h"
#include "player/video/video_player.h"
#include "tests/player_engine/video_doubles.h"
#include "tests/player_engine/video_file_feed.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <future>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// The checksum column of `ffmpeg -f framemd5` for every picture.
std::vector<std::string> reference_checksums(const std::string& path, int width, int height)
{
    // Asks the ffmpeg tool for the video stream alone, scaled bicubically to the given size and
    // converted to rgb24, with one framemd5 line per picture written to standard output.
    Program_Result result = run_ffmpeg(
        {"-i", path, "-an", "-vf",
         "scale=" + std::to_string(width) + ":" + std::to_string(height)
             + ":flags=bicubic,format=rgb24",
         "-f", "framemd5", "-"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> sums;
    std::istringstream lines(result.out);
    std::string line;
    // Lines starting with '#' are framemd5's header. In every other line the checksum follows the
    // last comma and its space, hence rfind plus 2.
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '#')
            sums.push_back(line.substr(line.rfind(',') + 2));
    return sums;
}

// Holds what one playback produced: every picture the screen recorded and the count the player
// reports as dropped.
struct Played {
    std::vector<Drawn_Picture> pictures;
    int dropped = 0;
};

// Plays the file's pictures with the clock standing at each picture's own
// time when it is presented, so every picture is shown.
Played play_pictures(const std::string& path, int output_width, int output_height)
{
    Media_File file(path);
    EXPECT_TRUE(file.is_open());
    const std::vector<int> times = file.video_times_ms();
    Recording_Screen screen;
    // With n pictures drawn, the clock answers times[n], the time of the picture about to be
    // shown. The index is clamped to the last time so it stays in range once all are drawn.
    Function_Clock clock([&] { return times[std::min(screen.count(), times.size() - 1)]; });
    Video_Player player(&screen, &clock);
    Video_Decoder decoder(&player);
    // A zero width keeps the source size, so set_output_size is called only for scaling cases, and
    // always before open.
    if (output_width > 0) {
        EXPECT_TRUE(player.set_output_size(output_width, output_height));
    }
    EXPECT_TRUE(decoder.open(file.video_stream()));
    EXPECT_TRUE(player.open(decoder.get_width(), decoder.get_height(), decoder.get_pixel_format()));
    // feed runs to the file's end on this thread and must have every packet taken (0 refused). The
    // test then waits up to 60 s for one picture per video packet.
    EXPECT_EQ(file.feed(&decoder, nullptr), 0);
    EXPECT_TRUE(screen.wait_for(times.size(), 60s));
    Played played{screen.pictures(), player.get_frames_dropped()};
    player.close();
    decoder.close();
    return played;
}

struct Exact_Case {
    const char* name;
    int second_width; // 0: one size throughout
    int second_height;
    int output_width; // 0: the source size
    int output_height;
};

class Video_Decode_Exact : public testing::TestWithParam<Exact_Case> {};

// Each case makes a 1.5 s FLV, optionally one whose size changes part way to second_width by
// second_height. Every drawn picture is then compared, in order, with ffmpeg's checksum at the
// same output size.
TEST_P(Video_Decode_Exact, every_picture_matches_the_ffmpeg_tool)
{
    const Exact_Case& c = GetParam();
    Temp_Dir dir;
    const std::string path = dir / "video.flv";
    Flv_Fixture fixture;
    fixture.seconds = 1.5;
    if (c.second_width)
        ASSERT_TRUE(make_flv_changing_size(path, fixture, c.second_width, c.second_height));
    else
        ASSERT_TRUE(make_flv(path, fixture));

    // The expected size is the output size when one is set, and the fixture's own otherwise. For
    // size_changes_mid_way, ffmpeg scales both parts to 240x180 as well.
    const int width = c.output_width ? c.output_width : fixture.width;
    const int height = c.output_height ? c.output_height : fixture.height;
    const std::vector<std::string> expected = reference_checksums(path, width, height);
    ASSERT_FALSE(expected.empty());
    const Played played = play_pictures(path, c.output_width, c.output_height);
    EXPECT_EQ(played.dropped, 0);
    ASSERT_EQ(played.pictures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(played.pictures[i].width, width);
        EXPECT_EQ(played.pictures[i].height, height);
        EXPECT_EQ(played.pictures[i].md5, expected[i]) << "picture " << i;
        // Only the first picture of a playback asks the screen to be cleared before it is drawn.
        EXPECT_EQ(played.pictures[i].clear_first, i == 0) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Video_Decode_Exact,
    testing::Values(Exact_Case{"source_size", 0, 0, 0, 0},
                    Exact_Case{"scaled_down", 0, 0, 200, 150},
                    Exact_Case{"scaled_up", 0, 0, 400, 300},
                    Exact_Case{"size_changes_mid_way", 176, 144, 240, 180}),
    [](const testing::TestParamInfo<Exact_Case>& info) { return std::string(info.param.name); });

TEST(Video_Decode, a_file_cut_short_shows_every_picture_it_holds)
{
    Temp_Dir dir;
    const std::string whole = dir / "whole.flv";
    Flv_Fixture fixture;
    fixture.audio = false;
    ASSERT_TRUE(make_flv(whole, fixture));
    const std::string bytes = read_file(whole);
    const std::string path = dir / "cut.flv";
    // Keeping two thirds of the bytes truncates the file. Every video packet the demuxer can still
    // read from it must be shown, with none dropped.
    ASSERT_TRUE(write_file(path, bytes.substr(0, bytes.size() * 2 / 3)));

    Media_File file(path);
    ASSERT_TRUE(file.is_open());
    const std::size_t packets = file.video_times_ms().size();
    ASSERT_GT(packets, 2u);
    const Played played = play_pictures(path, 0, 0);
    EXPECT_EQ(played.pictures.size(), packets);
    EXPECT_EQ(played.dropped, 0);
}

TEST(Video_Decode, sizes_are_known_only_after_the_first_open_and_kept_after_close)
{
    Temp_Dir dir;
    const std::string path = dir / "video.flv";
    Flv_Fixture fixture;
    fixture.width = 176;
    fixture.height = 144;
    fixture.seconds = 0.3;
    ASSERT_TRUE(make_flv(path, fixture));
    Media_File file(path);
    Recording_Screen screen;
    Set_Clock clock;
    Video_Player player(&screen, &clock);
    Video_Decoder decoder(&player);
    EXPECT_EQ(decoder.get_width(), 0);
    EXPECT_EQ(decoder.get_height(), 0);
    EXPECT_FALSE(decoder.push_packet(nullptr)); // refused while closed, never read
    ASSERT_TRUE(decoder.open(file.video_stream()));
    // A second open without a close in between is refused.
    EXPECT_FALSE(decoder.open(file.video_stream()));
    decoder.close();
    EXPECT_EQ(decoder.get_width(), 176);
    EXPECT_EQ(decoder.get_height(), 144);
}

// Resizes empty the picture queue and rebuild the scaler while the present
// thread waits and the decoder may wait for a slot; afterwards pictures keep
// coming, at the size set last.
TEST(Video_Decode, pictures_keep_coming_after_200_resizes_during_playback)
{
    Temp_Dir dir;
    const std::string path = dir / "video.flv";
    Flv_Fixture fixture;
    fixture.seconds = 3;
    fixture.audio = false;
    ASSERT_TRUE(make_flv(path, fixture));
    Media_File file(path);
    ASSERT_TRUE(file.is_open());
    const std::vector<int> times = file.video_times_ms();
    // The first half of the packets is fed while the resizes run, and the second half afterwards
    // shows whether pictures still arrive.
    const std::size_t half = times.size() / 2;

    // The clock stands still during the resizes, then runs from the second
    // half's first picture.
    std::atomic<bool> running{false};
    std::chrono::steady_clock::time_point started;
    Recording_Screen screen;
    // While `running` is false the clock answers 0, well before the pictures' times, so they wait
    // in the queue. Afterwards it answers the time of the second half's first picture plus the
    // real time elapsed since `started`.
    Function_Clock clock([&] {
        if (!running.load())
            return 0;
        return times[half] + static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - started)
                                                   .count());
    });
    Video_Player player(&screen, &clock);
    Video_Decoder decoder(&player);
    ASSERT_TRUE(decoder.open(file.video_stream()));
    ASSERT_TRUE(player.open(decoder.get_width(), decoder.get_height(), decoder.get_pixel_format()));
    auto first_half = std::async(std::launch::async,
                                 [&] { return file.feed(&decoder, nullptr, static_cast<int>(half)); });
    // The resizes alternate between 240x180 and 160x120; i = 199 is odd, so the last size set is
    // 160x120.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(player.set_output_size(i % 2 ? 160 : 240, i % 2 ? 120 : 180));
    // The first half must finish feeding despite the resizes, so a decoder waiting for a queue
    // slot must not stay stuck.
    ASSERT_EQ(first_half.wait_for(60s), std::future_status::ready);

    // `started` is written before `running` is set, so any clock reading that sees `running` true
    // uses this start.
    started = std::chrono::steady_clock::now();
    running = true;
    const std::size_t drawn_before = screen.count();
    auto second_half = std::async(std::launch::async, [&] { return file.feed(&decoder, nullptr); });
    EXPECT_TRUE(screen.wait_for(drawn_before + 3, 30s));
    const std::vector<Drawn_Picture> drawn = screen.pictures();
    EXPECT_EQ(drawn.back().width, 160);
    EXPECT_EQ(drawn.back().height, 120);
    // Closing before waiting for second_half lets a feed blocked on a full picture queue be
    // released.
    player.close();
    decoder.close();
    ASSERT_EQ(second_half.wait_for(60s), std::future_status::ready);
}

} // namespace
