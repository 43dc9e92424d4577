// A stream that arrives over http as it plays, faster than its own byte
// rate: the sound that has arrived is heard as it comes, also where the
// file has no more pictures, and the play ends in real time. Where the
// sound ends with a piece stamped off, the pictures that have arrived play
// on at once: the clock stands only for data that has not arrived.

#include "core/os/paths.h"
#include "service/stand_in_service.h"
#include "tests/support/flv_tags.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timed_pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A play ends within the time its body takes to arrive (at most what the
// stream cache buffers before the open: the whole body when it is small),
// its length, and this: what a busy machine and the sanitizers add to a
// real-time play.
constexpr seconds end_bound{10};
// Of the file's sound, at least this share reaches the device: decoders and
// the encoder's padding cost a few ms at the ends, never a second.
constexpr double heard_share = 0.95;
// The body arrives this many times as fast as the file plays, a piece at
// each pause.
constexpr int arrival_speed = 4;
constexpr milliseconds piece_pause{100};

// How far behind the pictures read no more sound can come, unless the
// file stores its sound later than that: the player's least interleaving
// reach.
constexpr std::int64_t least_reach_ms = 3000;

// The play's stream cache files go to a directory of the test's own.
class Paced_Stream : public testing::Test {
protected:
    void SetUp() override
    {
        previous_config = config_directory;
        set_config_directory(cache_directory.path());
        ASSERT_TRUE(service.start());
    }
    void TearDown() override
    {
        service.stop();
        set_config_directory(previous_config);
    }

    Temp_Dir cache_directory;
    std::string previous_config;
    Stand_In_Service service;
};

// Pictures for the first 2 s, sound for all 60 s: once the pictures have
// ended, nothing but the download's pace decides when the sound is there.
// A sound that stood waiting for pictures which never come would be heard
// as a long silence after 2 s. The file is long enough (some 1 MB) that
// the stream cache's buffering before the open (512 KiB past where its
// reader caught up) leaves part of it still to arrive when the pictures
// end.
TEST_F(Paced_Stream, SoundThatHasArrivedPlaysOnWhereThePicturesHaveEnded)
{
    Temp_Dir files;
    Numbered_Layout layout;
    layout.seconds = 2;
    layout.sound_to = 60;
    const Numbered_Video video = make_numbered_video(files / "short_pictures.flv", layout);
    ASSERT_FALSE(video.path.empty());
    const std::string body = read_file(video.path);
    ASSERT_FALSE(body.empty());

    const std::string path = "/test/short_pictures.flv";
    service.serve_body(path, body, "video/x-flv");
    Body_Pacing pacing;
    const double bytes_a_second = body.size() / layout.sound_to;
    pacing.piece_size = static_cast<size_t>(bytes_a_second * arrival_speed * piece_pause.count() / 1000) + 1;
    pacing.pause = piece_pause;
    service.pace_responses(path, pacing);

    const seconds length(static_cast<int>(layout.sound_to));
    const seconds arrival(static_cast<int>(layout.sound_to / arrival_speed + 1));
    const auto started = std::chrono::steady_clock::now();
    const Heard_Play heard =
        play_numbered_address_heard(video, "http://" + service.host() + path, arrival + length + end_bound);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const int sound_ms = static_cast<int>(layout.sound_to * 1000);
    std::printf("%zu bytes in pieces of %zu every %lld ms; heard %d of %d ms of sound (%.1f%%), from %d to %d ms "
                "of the recording; breaks: %s; %s after %.1f s of %g s\n",
                body.size(), pacing.piece_size, static_cast<long long>(piece_pause.count()), heard.sound.sound_ms,
                sound_ms, 100.0 * heard.sound.sound_ms / sound_ms, heard.sound.first_ms, heard.sound.last_ms,
                describe_breaks(heard.sound.breaks).c_str(), heard.play.ended ? "ended" : "not ended", took,
                layout.sound_to);
    EXPECT_GE(heard.sound.sound_ms, heard_share * sound_ms);
    EXPECT_TRUE(heard.sound.breaks.empty()) << describe_breaks(heard.sound.breaks);
    EXPECT_TRUE(heard.play.ended) << "not ended within " << arrival.count() << " s of arrival, its length and "
                                  << end_bound.count() << " s";
    EXPECT_EQ(heard.play.ended_generations, std::vector<std::uint64_t>{heard.play.generation});
    EXPECT_EQ(heard.play.opened, 1);
}

// Pictures for 60 s and sound for the first 6 s, each tag stored at its
// time (the encoder's last pieces come out late, and the muxer stores them
// far on), the last piece stamped 150 ms late: no sound after it tells
// whether that is a gap, and nothing can come before its end once the file
// has been read a few seconds past it. Served at twice its byte rate:
// everything is there before it is due.
class Late_Last_Sound : public Paced_Stream {
protected:
    void SetUp() override
    {
        Paced_Stream::SetUp();
        layout.seconds = 60;
        layout.sound_to = 6;
        const Numbered_Video made = make_numbered_video(files / "made.flv", layout);
        ASSERT_FALSE(made.path.empty());
        ASSERT_TRUE(rewrite_flv(made.path, files / "late_last_sound.flv", [](std::vector<Flv_Tag>& tags) {
            sound_stored_later(0)(tags);
            const auto last = std::find_if(tags.rbegin(), tags.rend(),
                                           [](const Flv_Tag& tag) { return tag.type == Flv_Tag_Type::audio; });
            last->time_ms += 150;
        }));
        video = made;
        video.path = files / "late_last_sound.flv";
        body = read_file(video.path);
        ASSERT_FALSE(body.empty());
        service.serve_body(path, body, "video/x-flv");
        pacing.piece_size = static_cast<size_t>(body.size() / layout.seconds * arrival_speed_now * 0.1) + 1;
        pacing.pause = piece_pause;
    }

    // The last picture tag whose bytes all lie within the first `bytes` of
    // the file: how far a demuxer can read them, in ms of the file.
    std::int64_t pictures_within(size_t bytes) const
    {
        const std::optional<Flv_File> file = read_flv(video.path);
        std::int64_t last = -1;
        size_t end = file ? file->header.size() : 0;
        for (const Flv_Tag& tag : file ? file->tags : std::vector<Flv_Tag>()) {
            end += 11 + tag.data.size() + 4;
            if (end > bytes)
                break;
            if (tag.type == Flv_Tag_Type::video)
                last = tag.time_ms;
        }
        return last;
    }

    Numbered_Play play(std::chrono::seconds limit)
    {
        service.pace_responses(path, pacing);
        return play_numbered_address(video, "http://" + service.host() + path, limit);
    }

    static constexpr double arrival_speed_now = 2;
    const std::string path = "/test/late_last_sound.flv";
    Temp_Dir files;
    Numbered_Layout layout;
    Numbered_Video video;
    std::string body;
    Body_Pacing pacing;
};

void print_stands(const Numbered_Play& played)
{
    std::printf("%s; the clock's longest stand %lld ms at %lld ms, the first of %d ms or more at %lld ms\n",
                played.ended ? "ended" : "not ended", static_cast<long long>(played.clock.longest_stand_ms),
                static_cast<long long>(played.clock.longest_stand_at_ms), long_stand_ms,
                static_cast<long long>(played.clock.first_long_stand_at_ms));
}

TEST_F(Late_Last_Sound, PlaysInRealTimeWhatHasArrived)
{
    const seconds length(static_cast<int>(layout.seconds));
    const seconds arrival(static_cast<int>(layout.seconds / arrival_speed_now + 1));
    const Numbered_Play played = play(arrival + length + end_bound);
    print_stands(played);
    EXPECT_TRUE(played.ended) << "not ended within " << arrival.count() << " s of arrival, its length and "
                              << end_bound.count() << " s";
    EXPECT_EQ(played.clock.first_long_stand_at_ms, -1) << "the clock stood with what was due there";
    expect_clock_never_back(played);
}

// Stalled part way, whatever came before at whatever pace: the clock runs
// on as far as what has arrived lets it, then waits.
TEST_F(Late_Last_Sound, PlaysWhatHasArrivedBeforeAStall)
{
    pacing = Body_Pacing();
    pacing.stall_after_bytes = body.size() / 3;
    // The player reads its input in whole blocks of up to 32 KiB: the last
    // block before the stall may never come.
    const std::int64_t arrived_ms = pictures_within(pacing.stall_after_bytes - 32768);
    ASSERT_GT(arrived_ms, 6000 + least_reach_ms);
    // Time to play what arrived, and then to stand a while.
    const Numbered_Play played = play(seconds(arrived_ms / 1000) + end_bound);
    print_stands(played);
    std::printf("pictures arrived up to %lld ms\n", static_cast<long long>(arrived_ms));
    EXPECT_FALSE(played.ended);
    EXPECT_GE(played.clock.first_long_stand_at_ms, arrived_ms - least_reach_ms - 500)
        << "the clock stood before the data it waited for";
    EXPECT_LE(played.clock.first_long_stand_at_ms, pictures_within(pacing.stall_after_bytes))
        << "the clock ran past the data";
}

} // namespace
