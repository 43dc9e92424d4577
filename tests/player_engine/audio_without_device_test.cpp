// Without a sound device the picture still plays: the sound is dropped and
// the clock runs with the wall clock, as if it were heard. The next play
// tries the device again.

#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "tests/support/audio_driver.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <SDL/SDL.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class Counting_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t*, int, int, bool) override { ++drawn; }
    std::atomic<int> drawn{0};
};

// What the engine reported, with the time of each report.
struct Reported {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Clock::time_point> opened;
    std::optional<Clock::time_point> ended;

    Playback_Engine::Reports reports()
    {
        Playback_Engine::Reports made;
        made.opened = [this](bool) { note(opened); };
        made.ended = [this](std::uint64_t) { note(ended); };
        return made;
    }
    void note(std::optional<Clock::time_point>& when)
    {
        std::lock_guard<std::mutex> lock(mutex);
        when = Clock::now();
        changed.notify_all();
    }
    bool wait_ended(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [this] { return ended.has_value(); });
    }
};

class Audio_Without_Device : public testing::Test {
protected:
    void SetUp() override
    {
        Flv_Fixture settings;
        settings.seconds = 2.0;
        settings.audio_codec = "libmp3lame";
        settings.sample_rate = 44100;
        settings.channels = 2;
        video = files / "two_seconds.flv";
        ASSERT_TRUE(make_flv(video, settings));
    }

    Temp_Dir files;
    std::string video;
};

TEST_F(Audio_Without_Device, PicturesPlayInTimeAndTheNextPlayTriesTheDeviceAgain)
{
    struct Case {
        const char* name;
        std::string driver;
        std::string disk_file;
    };
    // SDL cannot start a driver it does not know; the disk driver starts
    // but cannot open a file in a folder that does not exist.
    const Case cases[] = {
        {"no such driver", "no-such-driver", ""},
        {"device does not open", "disk", files / "missing-folder/sound.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counting_Screen screen;
        Reported reported;
        // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
        // object later made at the same address would inherit its lock order.
        auto engine_owner = std::make_unique<Playback_Engine>(&screen, reported.reports());
        Playback_Engine& engine = *engine_owner;
        {
            Audio_Driver driver(c.driver, c.disk_file);
            engine.request_play("file:///" + video);
            ASSERT_TRUE(reported.wait_ended(30s)) << "the play never ended";
        }
        // The clock ran with the wall clock: the two seconds took about
        // two seconds, and nearly every picture was shown in time.
        ASSERT_TRUE(reported.opened.has_value());
        EXPECT_GE(*reported.ended - *reported.opened, 1800ms);
        EXPECT_GE(screen.drawn.load(), 15);
        EXPECT_GE(engine.video().get_frames_presented(), 19);
        EXPECT_LE(engine.video().get_frames_dropped(), 4);
        engine.stop();

        // A device now: the next play is heard through it.
        Reported again;
        auto next_owner = std::make_unique<Playback_Engine>(&screen, again.reports());
        Playback_Engine& next = *next_owner;
        next.request_play("file:///" + video);
        const Clock::time_point limit = Clock::now() + 10s;
        while (SDL_GetAudioStatus() != SDL_AUDIO_PLAYING && Clock::now() < limit
               && !again.ended)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
        next.stop();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(Audio_Without_Device, ClockAdvancesWhilePlayingAndStandsWhilePaused)
{
    Audio_Driver driver("no-such-driver");
    Counting_Screen screen;
    Reported reported;
    auto engine_owner = std::make_unique<Playback_Engine>(&screen, reported.reports());
    Playback_Engine& engine = *engine_owner;
    engine.request_play("file:///" + video);
    const Clock::time_point limit = Clock::now() + 10s;
    while (engine.get_play_time() < 300 && Clock::now() < limit)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(engine.get_play_time(), 300);

    engine.pause();
    EXPECT_TRUE(engine.is_paused());
    const int paused_at = engine.get_play_time();
    EXPECT_GE(paused_at, 300) << "a paused player keeps its time";
    const int drawn = screen.drawn.load();
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(screen.drawn.load(), drawn + 1) << "the picture waits while paused";
    EXPECT_EQ(engine.get_play_time(), paused_at) << "the time stands while paused";

    engine.resume();
    const int resumed_at = engine.get_play_time();
    EXPECT_GE(resumed_at, paused_at) << "it goes on from where it paused";
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(engine.get_play_time(), resumed_at + 100);
    engine.stop();
}

} // namespace
