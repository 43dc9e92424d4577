// A player's engine keeps playing whatever its queues hold: a stream whose
// next picture lies beyond the sound the player buffers, and a player
// paused, given a new size and resumed at each moment of its start. Runs
// in its own plain program, so that ThreadSanitizer sees only our threads.

#include "client/client_settings.h"
#include "core/os/paths.h"
#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "service/stand_in_service.h"
#include "tests/support/ended_recorder.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using std::chrono::milliseconds;

// How soon a resumed player with data must show that it moves: its clock
// advances and a picture at its new size comes. Its sound starts at the
// next device buffer and its next picture is at most 100 ms away, so this
// leaves room for a busy machine and the sanitizers.
constexpr milliseconds liveness_bound{2000};

// The sizes each picture was drawn at, and how many came.
class Recording_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t*, int width, int height, bool) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++drawn;
        last_width = width;
        last_height = height;
        changed.notify_all();
    }
    int pictures_drawn()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return drawn;
    }
    // Waits up to `bound` for a picture of width x height after the
    // `after`th one.
    bool wait_for_picture(int after, int width, int height, milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, bound, [&] {
            return drawn > after && last_width == width && last_height == height;
        });
    }
    bool wait_for_any_picture(milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, bound, [&] { return drawn > 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int drawn = 0;
    int last_width = 0;
    int last_height = 0;
};

// CD-rate stereo fills the player's sound buffer fastest: about two
// seconds of it before the decoder waits for room.
Flv_Fixture cd_sound_video()
{
    Flv_Fixture fixture;
    fixture.width = 64;
    fixture.height = 48;
    fixture.sample_rate = 44100;
    fixture.channels = 2;
    return fixture;
}

// The sound cannot wait for a picture that the demuxer reaches only after
// more sound than the player buffers: the stream plays to its end.
TEST(Flash_Player_Engine_Liveness, PicturesBeyondTheBufferedSoundPlayToTheEnd)
{
    struct Case {
        const char* name;
        const char* frame_rate;
        double video_delay;
        double seconds;
        int pictures;
    } cases[] = {
        {"a picture every 2.5 s", "2/5", 0, 8, 4},
        {"pictures from 3 s on", "10", 3, 4, 10},
    };
    Temp_Dir files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flv_Fixture fixture = cd_sound_video();
        fixture.frame_rate = c.frame_rate;
        fixture.video_delay = c.video_delay;
        fixture.seconds = c.seconds;
        const std::string video = files / (std::string(c.name) + ".flv");
        ASSERT_TRUE(make_flv(video, fixture));

        Ended_Recorder recorder;
        Recording_Screen screen;
        auto engine = std::make_unique<Playback_Engine>(&screen, recorder.reports());
        const std::uint64_t generation = engine->request_play("file:///" + video);
        const auto length = std::chrono::seconds(static_cast<int>(c.seconds));
        EXPECT_TRUE(recorder.wait_for(generation, length + std::chrono::seconds(20)))
            << "stuck at " << engine->get_play_time() << " ms";
        // Every picture came to its time; a late one is dropped, not drawn.
        EXPECT_EQ(engine->video().get_frames_presented(), c.pictures);
        EXPECT_GT(screen.pictures_drawn(), 0);
        engine->stop();
    }
}

// Paused at a moment of its start, given a new size while paused, and
// resumed a second later, a player holds its time while paused, then moves
// on and shows its pictures at the new size.
class Flash_Player_Engine_Pause : public testing::Test {
protected:
    void SetUp() override
    {
        previous_config = config_directory;
        set_config_directory(cache_directory.path());
        Flv_Fixture fixture = cd_sound_video();
        // Sound before the first picture: a moment when the stream is open
        // and no picture is shown yet lasts long enough.
        fixture.video_delay = first_picture_ms / 1000.0;
        fixture.seconds = 6;
        late_video = "file:///" + files / "late.flv";
        ASSERT_TRUE(make_flv(late_video.substr(8), fixture));
        ASSERT_TRUE(service.start());
        Client_Settings settings;
        settings.WEB_HOST = service.host();
        set_client_settings(settings);
    }
    void TearDown() override
    {
        service.stop();
        set_client_settings(Client_Settings());
        set_config_directory(previous_config);
    }

    static constexpr int first_picture_ms = 3000;

    Temp_Dir files;
    Temp_Dir cache_directory;
    std::string previous_config;
    std::string late_video;
    Stand_In_Service service;
};

TEST_F(Flash_Player_Engine_Pause, AtAnyMomentOfItsStartItResumesAtTheSizeGivenWhilePaused)
{
    std::atomic<bool> opened{false};
    Playback_Engine::Reports reports;
    reports.opened = [&](bool) { opened = true; };

    // A service video (10 pictures a second, CD-rate sound, as the service
    // sends them) whose page takes a second to resolve.
    const std::string service_page =
        "http://" + service.host() + "/watch?v=" + service.video_ids_with_sound("mp3").front();
    Body_Pacing slow_page;
    slow_page.piece_size = 1;
    slow_page.pause = milliseconds(50);
    service.pace_responses("/swf/l.swf", slow_page);

    const auto a_picture_shown = [](Playback_Engine&, Recording_Screen& screen) {
        return screen.wait_for_any_picture(milliseconds(10000));
    };
    struct Case {
        const char* moment;
        bool late_video; // else the service video
        std::function<bool(Playback_Engine&, Recording_Screen&)> reached;
    } cases[] = {
        {"before its stream opens", false,
         [](Playback_Engine& engine, Recording_Screen&) { return engine.is_loading(); }},
        {"opened, before its first picture", true,
         [&](Playback_Engine&, Recording_Screen& screen) {
             return wait_until([&] { return opened.load(); }, milliseconds(10000))
                 && screen.pictures_drawn() == 0;
         }},
        {"its first picture shown, its sound filling", false, a_picture_shown},
        {"a second after its first picture", false,
         [&](Playback_Engine& engine, Recording_Screen& screen) {
             return a_picture_shown(engine, screen)
                 && wait_until([&] { return engine.get_play_time() >= 1000; }, milliseconds(10000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        opened = false;
        Recording_Screen screen;
        auto engine = std::make_unique<Playback_Engine>(&screen, reports);
        engine->set_output_size(48, 36);
        if (c.late_video)
            engine->request_play(late_video);
        else
            engine->request_play(service_page, true);
        ASSERT_TRUE(c.reached(*engine, screen)) << "the moment did not come";
        engine->pause();
        const bool was_open = !engine->is_loading();
        const int paused_at = engine->get_play_time();
        engine->set_output_size(96, 72);
        std::this_thread::sleep_for(milliseconds(1000));
        if (was_open) {
            EXPECT_EQ(engine->get_play_time(), paused_at) << "a paused player's time moved";
        }
        const int drawn_before = screen.pictures_drawn();
        const int resumed_at = std::max(engine->get_play_time(), 0);
        engine->resume();
        EXPECT_TRUE(wait_until([&] { return engine->get_play_time() > resumed_at; }, liveness_bound))
            << "its time stands at " << engine->get_play_time() << " ms";
        // The late video's next picture may be its first, due seconds on.
        const milliseconds until_due(c.late_video ? std::max(0, first_picture_ms - resumed_at) : 0);
        EXPECT_TRUE(screen.wait_for_picture(drawn_before, 96, 72, until_due + liveness_bound))
            << "no picture at the size given while paused";
        engine->stop();
    }
}

} // namespace
