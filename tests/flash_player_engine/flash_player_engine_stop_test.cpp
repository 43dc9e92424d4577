// The player panel's engine without windows, stopped and destroyed at any
// moment of a play, against a server that drips its stream and while a
// local file plays out at its end. Runs in its own plain program, so that
// ThreadSanitizer sees only our threads.

#include "client/client_settings.h"
#include "client/youtube_client.h"
#include "core/os/paths.h"
#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "service/stand_in_service.h"
#include "tests/support/ended_recorder.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <SDL/SDL.h>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds call_bound{1500};

class No_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t*, int, int, bool) override {}
};

int thread_count()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

bool directory_is_empty(const std::string& path)
{
    bool empty = true;
    if (DIR* listing = opendir(path.c_str())) {
        while (dirent* entry = readdir(listing))
            empty = empty && entry->d_name[0] == '.';
        closedir(listing);
    }
    return empty;
}

milliseconds time_of(const std::function<void()>& call)
{
    const Clock::time_point start = Clock::now();
    call();
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// When each PLAYING report came: how many plays had been asked for and
// how many stops had returned by then.
struct Playing_Log {
    std::mutex mutex;
    int requests = 0;
    int stops = 0;
    std::vector<std::pair<int, int>> reports; // (requests, stops)

    Playback_Engine::Reports engine_reports()
    {
        Playback_Engine::Reports made;
        made.opened = [this](bool) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.emplace_back(requests, stops);
        };
        return made;
    }
    void count(int& counter)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++counter;
    }
};

class Flash_Player_Engine_Stop : public testing::Test {
protected:
    void SetUp() override
    {
        // ThreadSanitizer starts a helper thread of its own with the
        // process's first thread: it is there before the count.
        std::thread([] {}).join();
        threads_before = thread_count();
        previous_config = config_directory;
        set_config_directory(cache_directory.path());
        ASSERT_TRUE(service.start());
        Client_Settings settings;
        settings.WEB_HOST = service.host();
        set_client_settings(settings);
        // The whole stream arrives in about 200 ms: a stop lands in the
        // open as often as in the play.
        Body_Pacing drip;
        drip.piece_size = 8192;
        drip.pause = milliseconds(10);
        service.pace_responses("/get_video", drip);
        page_url = "http://" + service.host() + "/watch?v="
            + service.video_ids_with_sound("mp3").front();
        YouTube_Client client;
        ASSERT_TRUE(client.get_video_url(page_url, stream_url));
    }
    void TearDown() override
    {
        service.stop();
        set_client_settings(Client_Settings());
        // Every play's cache file went with its stop, every thread with
        // its engine, and the audio library with the last stop.
        EXPECT_TRUE(directory_is_empty(cache_directory.path()));
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        while (thread_count() > threads_before && Clock::now() < limit)
            std::this_thread::sleep_for(milliseconds(10)); // threads leave /proc a little late
        EXPECT_LE(thread_count(), threads_before);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        set_config_directory(previous_config);
    }

    void wait_random_moment()
    {
        std::this_thread::sleep_for(milliseconds(std::uniform_int_distribution<>(0, 300)(random)));
    }

    Temp_Dir cache_directory;
    std::string previous_config;
    Stand_In_Service service;
    std::string page_url;
    std::string stream_url;
    int threads_before = 0;
    No_Screen screen;
    std::mt19937 random{20261214};
};

TEST_F(Flash_Player_Engine_Stop, StopAtAnyMomentReturnsWithinItsBound)
{
    Playing_Log log;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine_owner = std::make_unique<Playback_Engine>(&screen, log.engine_reports());
    Playback_Engine& engine = *engine_owner;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        log.count(log.requests);
        engine.request_play(stream_url);
        wait_random_moment();
        EXPECT_LE(time_of([&] { engine.stop(); }), call_bound);
        log.count(log.stops);
        EXPECT_EQ(engine.get_received_bytes(), -1);
        EXPECT_TRUE(engine.is_reading_stopped());
    }
    std::lock_guard<std::mutex> lock(log.mutex);
    std::printf("%zu of 50 plays were stopped while playing\n", log.reports.size());
    for (const auto& [requests, stops] : log.reports)
        EXPECT_LT(stops, requests) << "a PLAYING report came after its play's stop";
}

// The page is resolved on the demux thread: a stop lands before, in or
// after its fetch, which from the tenth round on never gets its answer.
TEST_F(Flash_Player_Engine_Stop, StopDuringAPageResolutionReturnsWithinItsBound)
{
    Playing_Log log;
    auto engine_owner = std::make_unique<Playback_Engine>(&screen, log.engine_reports());
    Playback_Engine& engine = *engine_owner;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        if (round == 10) {
            Body_Pacing stall;
            stall.stall_after_first_piece = true;
            service.pace_responses("/swf/", stall);
        }
        log.count(log.requests);
        engine.request_play(page_url, true);
        EXPECT_TRUE(engine.is_loading());
        wait_random_moment();
        EXPECT_LE(time_of([&] { engine.stop(); }), call_bound);
        log.count(log.stops);
        EXPECT_FALSE(engine.is_loading());
        EXPECT_TRUE(engine.is_reading_stopped());
    }
    std::lock_guard<std::mutex> lock(log.mutex);
    for (const auto& [requests, stops] : log.reports)
        EXPECT_LT(stops, requests) << "a PLAYING report came after its play's stop";
}

TEST_F(Flash_Player_Engine_Stop, DestructionAtAnyMomentReturnsWithinItsBound)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto engine = std::make_unique<Playback_Engine>(&screen, Playback_Engine::Reports());
        engine->request_play(stream_url);
        wait_random_moment();
        EXPECT_LE(time_of([&] { engine.reset(); }), call_bound);
    }
}

// A local file of two seconds, stopped at moments from never to the end of
// its play-out: a stopped play never reports its end, one left alone
// reports it once, after every picture and the sound have played.
TEST(Flash_Player_Engine_End, PlayOutEndsByItselfOrAtAStop)
{
    std::thread([] {}).join(); // as above: the sanitizer's helper first
    const int threads_before = thread_count();
    Temp_Dir files;
    Flv_Fixture settings;
    // Long enough that the latest stop below comes well before the end,
    // however slowly a busy machine wakes the test.
    settings.seconds = 3.0;
    const std::string video = files / "three_seconds.flv";
    ASSERT_TRUE(make_flv(video, settings));

    const int stop_after_ms[] = {-1, 0, 600, 1200, 1800};
    for (const int moment : stop_after_ms) {
        SCOPED_TRACE(moment);
        Ended_Recorder recorder;
        No_Screen screen;
        auto engine_owner = std::make_unique<Playback_Engine>(&screen, recorder.reports());
        Playback_Engine& engine = *engine_owner;
        const std::uint64_t generation = engine.request_play("file:///" + video);
        if (moment < 0) {
            ASSERT_TRUE(recorder.wait_for(generation, std::chrono::seconds(10)));
            EXPECT_EQ(recorder.ended(), std::vector<std::uint64_t>{generation});
            // Played out: nothing is left queued when the end is reported.
            EXPECT_EQ(engine.video().get_queued_count(), 0);
            EXPECT_EQ(engine.audio().get_queued_bytes(), 0);
            EXPECT_GE(engine.video().get_frames_presented(), 29);
            EXPECT_TRUE(engine.is_reading_stopped());
        } else {
            std::this_thread::sleep_for(milliseconds(moment));
        }
        EXPECT_LE(time_of([&] { engine.stop(); }), call_bound);
        EXPECT_EQ(engine.get_play_time(), -1);
        // The sound runs in real time: every stop came before the end.
        if (moment >= 0) {
            EXPECT_TRUE(recorder.ended().empty()) << "a stopped play reported its end";
        }
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
    while (thread_count() > threads_before && Clock::now() < limit)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_LE(thread_count(), threads_before);
}

} // namespace
