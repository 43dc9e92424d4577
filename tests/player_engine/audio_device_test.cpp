// The one audio device shared by players opened and closed from many
// threads at once, and the decode lock against a stalled player.

#include "player/audio/audio_decoder.h"
#include "player/audio/audio_library.h"
#include "player/audio/decode_mutex.h"
#include "tests/player_engine/audio_doubles.h"
#include "tests/player_engine/video_file_feed.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <future>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

class Audio_Device_Test : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start_audio_library()); }
    void TearDown() override { release_audio_library(); }
};

// Runs `job(i)` on `count` threads that start together.
template <typename Job> void on_threads_at_once(int count, Job job)
{
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            started.wait();
            job(i);
        });
    go.set_value();
    for (std::thread& thread : threads)
        thread.join();
}

TEST_F(Audio_Device_Test, players_opened_from_many_threads_share_one_device_until_the_last_closes)
{
    constexpr int count = 8;
    std::vector<std::unique_ptr<Audio_Player>> players;
    for (int i = 0; i < count; ++i)
        players.push_back(std::make_unique<Audio_Player>());
    std::atomic<int> opened{0};
    on_threads_at_once(count, [&](int i) { opened += players[i]->open() ? 1 : 0; });
    EXPECT_EQ(opened.load(), count); // a second device open would have failed
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);

    on_threads_at_once(count - 1, [&](int i) { players[i]->close(); });
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING); // one is still open
    players.back()->close();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);

    // And again: the device opens anew for the next player.
    ASSERT_TRUE(players.front()->open());
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    players.front()->close();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
}

TEST_F(Audio_Device_Test, the_library_is_started_by_the_first_user_and_quit_by_the_last)
{
    ASSERT_TRUE(start_audio_library()); // a second user
    release_audio_library();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    release_audio_library();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    release_audio_library(); // more releases than starts change nothing
    ASSERT_TRUE(start_audio_library()); // for TearDown
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A paused player whose ring is full keeps its decoder waiting for room,
// but not while holding the decode lock: other players go on decoding.
TEST_F(Audio_Device_Test, a_stalled_player_does_not_hold_the_decode_lock)
{
    Temp_Dir dir;
    const std::string path = dir / "sound.flv";
    Flv_Fixture fixture;
    fixture.video = false;
    fixture.seconds = 6; // more than the ring holds
    fixture.sample_rate = 44100;
    fixture.channels = 2;
    ASSERT_TRUE(make_flv(path, fixture));
    Media_File file(path);
    ASSERT_NE(file.audio_stream(), nullptr);

    Test_Gate gate;
    Audio_Player player;
    player.set_sound_gate(&gate);
    Audio_Decoder decoder(&player);
    ASSERT_TRUE(player.open());
    player.pause();
    ASSERT_TRUE(decoder.open(file.audio_stream()));
    // The queue takes every packet; the decoder fills the ring, then waits.
    ASSERT_EQ(file.feed(nullptr, &decoder), 0);
    ASSERT_TRUE(wait_until([&] { return player.get_queued_bytes() > Audio_Player::ring_size / 2; }));
    bool locked = false;
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!locked && std::chrono::steady_clock::now() < limit) {
        std::unique_lock<std::mutex> lock(decode_mutex(), std::try_to_lock);
        locked = lock.owns_lock();
        std::this_thread::yield();
    }
    EXPECT_TRUE(locked);
    EXPECT_FALSE(decoder.is_idle()) << "the decoder still waits for room";

    // The stop releases the decoder's wait.
    player.close();
    decoder.close();
    EXPECT_TRUE(decoder.is_idle());
}

} // namespace
