// The audio player's ring, clock and gate, and the device callback that
// plays the active player. The device's own calls are paused so that each
// test drives the reading side itself.

#include "player/audio/audio_device.h"
#include "player/audio/audio_library.h"
#include "player/audio/device_format.h"
#include "tests/player_engine/audio_doubles.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

class Audio_Player_Test : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start_audio_library()); }
    void TearDown() override
    {
        first.close();
        second.close();
        release_audio_library();
    }

    void open_quietly(Audio_Player& player)
    {
        player.set_sound_gate(&gate);
        ASSERT_TRUE(player.open());
        SDL_PauseAudio(1); // the test reads in the device's place
    }

    Test_Gate gate;
    Audio_Player first;
    Audio_Player second;
};

constexpr int buffer_bytes = device_buffer_frames * device_frame_bytes;

// Writer and reader at their own pace: every sample comes out once, in
// order, whatever the ring's wrapping.
TEST_F(Audio_Player_Test, sound_comes_out_in_order_across_wraps)
{
    for (int chunk : {4608, 100004, 200000, Audio_Player::reserve_size}) {
        open_quietly(first);
        const int total = 3 * Audio_Player::ring_size / 4;
        auto writer = std::async(std::launch::async,
                                 [&] { return write_counting(first, 1, total, chunk); });
        int expected = 1;
        int heard = 0;
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (heard < total && std::chrono::steady_clock::now() < limit) {
            for (std::int16_t value : heard_values(fill_buffer(first, buffer_bytes))) {
                ASSERT_EQ(value, expected) << "chunk " << chunk << ", frame " << heard;
                expected = next_count(expected);
                ++heard;
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(heard, total) << "chunk " << chunk;
        EXPECT_NE(writer.get(), 0);
        first.close();
    }
}

TEST_F(Audio_Player_Test, the_clock_counts_what_was_heard_and_stands_while_paused)
{
    open_quietly(first);
    EXPECT_EQ(first.get_clock_ms(), 0);
    write_counting(first, 1, device_sample_rate + 1000, Audio_Player::ring_size);
    fill_buffer(first, device_sample_rate * device_frame_bytes);
    EXPECT_EQ(first.get_clock_ms(), 1000);

    // Paused, the time is where the sound stopped, however often the
    // device asks meanwhile.
    first.pause();
    EXPECT_EQ(first.get_clock_ms(), 1000);
    fill_buffer(first, buffer_bytes);
    EXPECT_EQ(first.get_clock_ms(), 1000);
    first.resume();
    EXPECT_EQ(first.get_clock_ms(), 1000);

    // An underrun: 1000 frames left for a 1024-frame buffer.
    const std::vector<std::uint8_t> short_buffer = fill_buffer(first, buffer_bytes);
    EXPECT_EQ(heard_values(short_buffer).size(), 1000u);
    EXPECT_TRUE(std::all_of(short_buffer.begin() + 4000, short_buffer.end(),
                            [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(first.get_clock_ms(), (device_sample_rate + 1000) * 1000 / device_sample_rate);

    first.close();
    EXPECT_EQ(first.get_clock_ms(), 0);
}

// Pictures follow the sound being heard: from the start of the buffer the
// device took last, moving with the wall clock, never past its end; from
// the stream's start; and standing where it paused.
TEST_F(Audio_Player_Test, the_presentation_clock_moves_through_the_last_buffer)
{
    first.set_sound_gate(&gate);
    ASSERT_TRUE(first.open(25));
    SDL_PauseAudio(1);
    EXPECT_EQ(first.get_clock_ms(), 25);
    write_counting(first, 1, 4 * device_buffer_frames, Audio_Player::ring_size);
    // Taken before the fill: the player's own time of the fill is later.
    const auto filled_at = std::chrono::steady_clock::now();
    fill_buffer(first, buffer_bytes);
    const int buffer_ms = device_buffer_frames * 1000 / device_sample_rate;
    EXPECT_EQ(first.get_clock_ms(), 25 + buffer_ms);

    const int right_after = first.presentation_ms();
    const auto read_at = std::chrono::steady_clock::now();
    const int elapsed_ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(read_at - filled_at).count());
    EXPECT_GE(right_after, 25);
    EXPECT_LE(right_after, 25 + std::min(buffer_ms, elapsed_ms + 1));

    std::this_thread::sleep_for(std::chrono::milliseconds(2 * buffer_ms));
    EXPECT_EQ(first.presentation_ms(), first.get_clock_ms()) << "stops at the buffer's end";

    first.pause();
    EXPECT_TRUE(first.is_paused());
    EXPECT_EQ(first.presentation_ms(), 25 + buffer_ms) << "stands where the sound stopped";
    first.resume();
    EXPECT_EQ(first.presentation_ms(), 25 + buffer_ms) << "resumes where the sound stopped";
}

TEST_F(Audio_Player_Test, sound_waits_for_a_picture_and_pausing_keeps_it)
{
    open_quietly(first);
    write_counting(first, 1, 3000, Audio_Player::ring_size);

    gate.play_until = Sound_Allowance::none;
    EXPECT_TRUE(heard_values(fill_buffer(first, buffer_bytes)).empty());
    EXPECT_EQ(first.get_clock_ms(), 0);
    gate.play_until = Sound_Allowance::no_limit;
    std::vector<std::int16_t> heard = heard_values(fill_buffer(first, buffer_bytes));
    ASSERT_EQ(heard.size(), 1024u);
    EXPECT_EQ(heard.front(), 1);

    first.pause();
    EXPECT_TRUE(first.is_paused());
    EXPECT_TRUE(heard_values(fill_buffer(first, buffer_bytes)).empty());
    first.resume();
    EXPECT_FALSE(first.is_paused());
    heard = heard_values(fill_buffer(first, buffer_bytes));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 1025); // nothing was thrown away while paused
}

// One device buffer under each allowance: the sound plays up to where its
// gate lets the clock move; past the decoded sound, the stream's own
// silence plays and counts, where the gate says the stream has no sound.
TEST_F(Audio_Player_Test, the_clock_moves_as_far_as_the_gate_allows)
{
    constexpr std::int64_t none = Sound_Allowance::none;
    constexpr std::int64_t no_limit = Sound_Allowance::no_limit;
    struct Case {
        const char* name;
        std::int64_t play_until_ms;
        std::int64_t silent_until_ms;
        int stored_frames;
        std::size_t heard_frames;
        int clock_frames; // after the buffer, from the start at 1000 ms
    } cases[] = {
        {"waits for a picture", 1000, no_limit, 3000, 0, 0},
        {"plays up to a time", 1010, none, 3000, 441, 441},
        {"waits for sound still to come", no_limit, none, 100, 100, 100},
        {"plays the stream's silence up to a time", no_limit, 1020, 100, 100, 882},
        {"plays the stream's silence to its end", no_limit, no_limit, 100, 100, 1024},
        {"no sound, held by a picture's time", 1010, no_limit, 0, 0, 441},
        {"the silence counts from the clock", no_limit, 900, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device plays nothing before it pauses.
        gate.play_until = gate.silent_until = none;
        first.set_sound_gate(&gate);
        ASSERT_TRUE(first.open(1000));
        SDL_PauseAudio(1);
        write_counting(first, 1, c.stored_frames, Audio_Player::ring_size);
        gate.play_until = c.play_until_ms;
        gate.silent_until = c.silent_until_ms;
        const std::vector<std::uint8_t> buffer = fill_buffer(first, buffer_bytes);
        EXPECT_EQ(heard_values(buffer).size(), c.heard_frames);
        EXPECT_TRUE(std::all_of(buffer.begin() + c.heard_frames * device_frame_bytes, buffer.end(),
                                [](std::uint8_t byte) { return byte == 0; }));
        const std::int64_t start_frames = device_sample_rate; // 1000 ms
        EXPECT_EQ(first.get_clock_ms(), (start_frames + c.clock_frames) * 1000 / device_sample_rate);
        // Where the next sound belongs: after the clock and what is stored.
        EXPECT_EQ(first.sound_end_frames(),
                  start_frames + c.clock_frames + c.stored_frames - static_cast<int>(c.heard_frames));
        first.close();
    }
}

TEST_F(Audio_Player_Test, without_a_video_player_the_clock_runs_in_silence)
{
    ASSERT_TRUE(first.open());
    SDL_PauseAudio(1);
    write_counting(first, 1, 3000, Audio_Player::ring_size);
    EXPECT_TRUE(heard_values(fill_buffer(first, buffer_bytes)).empty());
    EXPECT_EQ(first.get_clock_ms(), device_buffer_frames * 1000 / device_sample_rate);
}

// Too little room: the writer waits until the reader frees enough, and a
// close releases it with no region. A paused player with room takes sound.
TEST_F(Audio_Player_Test, a_writer_waits_for_room_until_it_is_freed_or_the_player_closes)
{
    std::uint8_t* region;
    int size;
    EXPECT_FALSE(first.reserve(&region, &size)); // stopped
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(size, 0);

    open_quietly(first);
    first.pause();
    ASSERT_TRUE(first.reserve(&region, &size));
    EXPECT_GE(size, Audio_Player::reserve_size);
    first.resume();

    // 332289 bytes waiting leave less than the writer needs.
    write_counting(first, 1, 332289 / 4 + 1, Audio_Player::ring_size);
    auto waiting = std::async(std::launch::async, [&] {
        std::uint8_t* r;
        int s;
        return first.reserve(&r, &s);
    });
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    // Room at the end too small for it: it wraps and waits for room at the
    // start, which the reader frees buffer by buffer.
    int read = 0;
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (waiting.wait_for(0s) != std::future_status::ready
           && std::chrono::steady_clock::now() < limit) {
        fill_buffer(first, buffer_bytes);
        read += buffer_bytes;
    }
    ASSERT_EQ(waiting.wait_for(0s), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
    EXPECT_GE(read, Audio_Player::reserve_size);

    first.close();
    open_quietly(first);
    write_counting(first, 1, 332289 / 4 + 1, Audio_Player::ring_size);
    first.pause();
    auto released = std::async(std::launch::async, [&] {
        std::uint8_t* r;
        int s;
        return first.reserve(&r, &s);
    });
    EXPECT_EQ(released.wait_for(100ms), std::future_status::timeout);
    first.close();
    ASSERT_EQ(released.wait_for(60s), std::future_status::ready);
    EXPECT_FALSE(released.get());
}

TEST_F(Audio_Player_Test, a_commit_reserved_before_a_close_is_ignored)
{
    open_quietly(first);
    std::uint8_t* region;
    int size;
    ASSERT_TRUE(first.reserve(&region, &size));
    std::fill_n(region, 4096, 0x11);
    first.close();
    open_quietly(first);
    first.commit(4096);
    EXPECT_TRUE(heard_values(fill_buffer(first, buffer_bytes)).empty());
    EXPECT_EQ(first.get_clock_ms(), 0);
}

struct Callback_Case {
    const char* name;
    int active;         // 1 first, 2 second, 0 neither
    bool pause_first;
    std::int16_t heard; // 0: silence
};

TEST_F(Audio_Player_Test, the_device_plays_the_active_player_and_drains_the_others)
{
    const Callback_Case cases[] = {
        {"first active", 1, false, 1},
        {"second active", 2, false, 15001},
        {"none active", 0, false, 0},
        {"active paused", 1, true, 0},
    };
    Audio_Player bystander; // never opened
    for (const Callback_Case& c : cases) {
        open_quietly(first);
        open_quietly(second);
        write_counting(first, 1, 20000, Audio_Player::ring_size);
        write_counting(second, 15001, 20000, Audio_Player::ring_size);
        (c.active == 1 ? first : c.active == 2 ? second : bystander).activate();
        if (c.pause_first)
            first.pause();
        std::vector<std::uint8_t> buffer(buffer_bytes, 0xAA);
        sdl_audio_callback(nullptr, buffer.data(), buffer_bytes);
        const std::vector<std::int16_t> heard = heard_values(buffer);
        if (c.heard == 0) {
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(),
                                    [](std::uint8_t byte) { return byte == 0; }))
                << c.name;
        } else {
            ASSERT_EQ(heard.size(), static_cast<std::size_t>(device_buffer_frames)) << c.name;
            EXPECT_EQ(heard.front(), c.heard) << c.name;
        }
        const int one_buffer_ms = device_buffer_frames * 1000 / device_sample_rate;
        EXPECT_EQ(first.get_clock_ms(), c.pause_first ? 0 : one_buffer_ms) << c.name;
        EXPECT_EQ(second.get_clock_ms(), one_buffer_ms) << c.name;
        EXPECT_EQ(first.is_active(), c.active == 1) << c.name;
        EXPECT_EQ(second.is_active(), c.active == 2) << c.name;
        first.close();
        second.close();
    }
}

} // namespace
