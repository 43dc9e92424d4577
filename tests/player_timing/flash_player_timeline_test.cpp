// Files whose sound does not cover their pictures play in real time: the
// clock is the stream time of the sound heard, and runs on with the wall
// clock where the stream has no sound (before it starts, in a gap, after it
// ends). A pause stops the clock and the pictures.

#include "player/playback/playback_engine.h"
#include "tests/support/ended_recorder.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timed_pictures.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A play ends within its length and this: what a busy machine and the
// sanitizers add to a real-time play, and a clock that stood where the
// sound had none would add seconds.
constexpr seconds end_bound{10};

struct Timeline_Case {
    const char* name;
    Numbered_Layout layout;
};

// A play of `video` in an engine of its own, its pictures read by the screen.
struct Watched_Play {
    explicit Watched_Play(const Numbered_Video& video)
        : screen(video.start_ms), engine(std::make_unique<Playback_Engine>(&screen, recorder.reports()))
    {
        screen.watch(&engine->audio());
        generation = engine->request_play("file:///" + video.path);
    }
    Numbered_Screen screen;
    Ended_Recorder recorder;
    std::unique_ptr<Playback_Engine> engine;
    std::uint64_t generation = 0;
};

// Opened paused, before any sound is heard, the clock reads the stream's
// start: no later than its first picture, wherever its sound starts.
void expect_clock_from_the_streams_start(const Numbered_Video& video)
{
    Watched_Play play(video);
    auto& engine = play.engine;
    engine->pause();
    // Its first sound stored, or its pictures queued up to the sound.
    ASSERT_TRUE(wait_until([&] {
        return engine->audio().get_queued_bytes() > 0
            || engine->video().get_queued_count() == Video_Player::queue_size;
    }));
    EXPECT_TRUE(engine->is_paused());
    EXPECT_LE(engine->get_play_time(), video.start_ms);
    engine->stop();
}

TEST(Flash_Player_Timeline, FilesWhoseSoundDoesNotCoverThePicturesPlayInRealTime)
{
    const Timeline_Case cases[] = {
        {"sound over the whole file", {3, 0, 0, 3}},
        {"sound 0.2 s late", {3, 0, 0.2, 3}},
        {"sound 1.5 s late", {4, 0, 1.5, 4}},
        {"sound 0.5 s short", {3, 0, 0, 2.5}},
        {"sound 3 s short", {5, 0, 0, 2}},
        {"a 2 s gap in the sound", {5, 0, 0, 5, 1.5, 3.5}},
        {"sound 0.5 s before the first picture", {3, 0.5, 0, 3}},
    };
    Temp_Dir files;
    int made = 0;
    for (const Timeline_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Numbered_Video video = make_numbered_video(files / (std::to_string(made++) + ".flv"), c.layout);
        ASSERT_FALSE(video.path.empty());
        ASSERT_GE(video.start_ms, 0);
        expect_clock_from_the_streams_start(video);

        const auto length = seconds(static_cast<int>(c.layout.seconds + 0.5));
        const Numbered_Play play = play_numbered_video(video, length + end_bound);
        EXPECT_TRUE(play.ended) << "not ended within its length and " << end_bound.count() << " s";
        EXPECT_EQ(play.ended_generations, std::vector<std::uint64_t>{play.generation});
        expect_timed_by_the_clock(play, video);
    }
}

// The first picture drawn at `width` x `height`, or null.
const Shown_Picture* first_at_size(const std::vector<Shown_Picture>& shown, int width, int height)
{
    for (const Shown_Picture& picture : shown)
        if (picture.width == width && picture.height == height)
            return &picture;
    return nullptr;
}

// Paused for 10 s at 1 s and at 5 s: no picture is drawn while paused but
// the still picture again, at once, at the size given meanwhile; resumed,
// the next picture is the one after it (or dropped as late).
TEST(Flash_Player_Timeline, APausedPictureStandsStillAndTakesANewSizeAtOnce)
{
    Temp_Dir files;
    Numbered_Layout layout;
    layout.seconds = layout.sound_to = 7;
    const Numbered_Video video = make_numbered_video(files / "paused.flv", layout);
    ASSERT_FALSE(video.path.empty());
    Watched_Play play(video);
    auto& engine = play.engine;
    Numbered_Screen& screen = play.screen;

    struct Pause {
        int at_ms;
        int width;
        int height;
    } pauses[] = {{1000, 160, 120}, {5000, 640, 480}};
    for (const Pause& pause : pauses) {
        SCOPED_TRACE(pause.at_ms);
        ASSERT_TRUE(wait_until([&] { return engine->get_play_time() >= pause.at_ms; }));
        engine->pause();
        const int paused_at = engine->get_play_time();
        const int presented = engine->video().get_frames_presented();
        const int dropped = engine->video().get_frames_dropped();
        const std::size_t drawn = screen.pictures().size();

        engine->set_output_size(pause.width, pause.height);
        ASSERT_TRUE(wait_until([&] { return first_at_size(screen.pictures(), pause.width, pause.height); },
                               milliseconds(5000)))
            << "the still picture is not drawn at the new size";
        std::this_thread::sleep_for(seconds(10));
        const std::vector<Shown_Picture> paused = screen.pictures();
        // Since the pause: at most the one picture being presented as it
        // came, and the still picture again.
        EXPECT_LE(engine->video().get_frames_presented(), presented + 1) << "pictures went on while paused";
        EXPECT_LE(paused.size(), drawn + 2);
        EXPECT_EQ(engine->get_play_time(), paused_at);
        const Shown_Picture* still = first_at_size(paused, pause.width, pause.height);
        ASSERT_NE(still, nullptr);
        ASSERT_GT(still, paused.data());
        EXPECT_EQ(still->number, (still - 1)->number) << "the picture shown, drawn again";

        engine->resume();
        ASSERT_TRUE(wait_until([&] { return screen.pictures().size() > paused.size(); }, milliseconds(5000)));
        const Shown_Picture next = screen.pictures()[paused.size()];
        const int skipped = next.number - paused.back().number - 1;
        EXPECT_GE(skipped, 0);
        EXPECT_LE(skipped, engine->video().get_frames_dropped() - dropped) << "pictures were lost";
        EXPECT_EQ(next.width, pause.width);
    }
    EXPECT_TRUE(play.recorder.wait_for(play.generation, seconds(7) + end_bound));
    engine->stop();
}

// Paused right after the open, before its first picture: that picture shows
// once it is decoded, and no other; a new size draws it again; resumed, the
// play goes on from it to its end.
TEST(Flash_Player_Timeline, APlayPausedWhileOpeningShowsItsFirstPicture)
{
    const Numbered_Video& video = numbered_video();
    ASSERT_FALSE(video.path.empty());
    Watched_Play play(video);
    auto& engine = play.engine;
    Numbered_Screen& screen = play.screen;
    engine->pause();
    ASSERT_TRUE(wait_until([&] { return !screen.pictures().empty(); }, milliseconds(10000)))
        << "no picture while paused";
    std::this_thread::sleep_for(seconds(1));
    std::vector<Shown_Picture> shown = screen.pictures();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].number, 0);
    EXPECT_TRUE(engine->is_paused());

    engine->set_output_size(160, 120);
    ASSERT_TRUE(wait_until([&] { return screen.pictures().size() == 2; }, milliseconds(5000)));
    std::this_thread::sleep_for(seconds(1));
    shown = screen.pictures();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].number, 0);
    EXPECT_EQ(shown[1].width, 160);

    engine->resume();
    EXPECT_TRUE(play.recorder.wait_for(play.generation, seconds(3) + end_bound));
    EXPECT_GT(screen.pictures().size(), 2u);
    engine->stop();
}

} // namespace
