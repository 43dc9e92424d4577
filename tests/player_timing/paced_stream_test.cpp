// A stream that arrives over http as it plays, faster than its own byte
// rate: the sound that has arrived is heard as it comes, also where the
// file has no more pictures, and the play ends in real time.

#include "core/os/paths.h"
#include "service/stand_in_service.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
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

} // namespace
