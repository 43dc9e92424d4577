// Sound is stored back to back as decoded: the audio decoder fills a real
// gap with silence and cuts sound that truly overlaps what is already
// played or stored, and leaves smaller differences (jitter, drift, judged by
// the pace of the pieces around) and a piece whose time alone is off to the
// clock, which is steered towards the time of the piece being heard without
// going back. A piece held for the word of the sound after it waits only
// while such sound can still come.

#include "player/audio/audio_decoder.h"
#include "player/audio/audio_library.h"
#include "player/audio/decode_mutex.h"
#include "player/audio/device_format.h"
#include "tests/player_engine/audio_doubles.h"
#include "tests/support/wait_until.h"

#include <SDL/SDL.h>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// A stream of CD-rate stereo PCM in milliseconds, as a file's would be.
class Pcm_Stream {
public:
    Pcm_Stream() : format(avformat_alloc_context())
    {
        stream = avformat_new_stream(format, nullptr);
        AVCodecParameters* parameters = stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_AUDIO;
        parameters->codec_id = AV_CODEC_ID_PCM_S16LE;
        parameters->format = AV_SAMPLE_FMT_S16;
        parameters->sample_rate = device_sample_rate;
        av_channel_layout_default(&parameters->ch_layout, 2);
        stream->time_base = AVRational{1, 1000};
    }
    ~Pcm_Stream() { avformat_free_context(format); }
    Pcm_Stream(const Pcm_Stream&) = delete;
    Pcm_Stream& operator=(const Pcm_Stream&) = delete;

    const AVStream* get() const { return stream; }

    // `frames` frames counting on from the last packet's, at `ms`; none:
    // the empty packet that drains the decoder at the stream's end.
    bool push(Audio_Decoder& decoder, std::int64_t ms, int frames)
    {
        AVPacket* packet = av_packet_alloc();
        if (frames == 0) {
            const bool taken = packet && decoder.push_packet(packet);
            av_packet_free(&packet);
            return taken;
        }
        if (!packet || av_new_packet(packet, frames * device_frame_bytes) < 0) {
            av_packet_free(&packet);
            return false;
        }
        std::int16_t* samples = reinterpret_cast<std::int16_t*>(packet->data);
        for (int i = 0; i < frames; ++i) {
            samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>(count);
            count = next_count(count);
        }
        packet->pts = packet->dts = ms;
        const bool taken = decoder.push_packet(packet);
        av_packet_free(&packet);
        return taken;
    }

private:
    AVFormatContext* format;
    AVStream* stream = nullptr;
    int count = 1;
};

// One stream's sound path, read by the test in the device's place; its gate
// lets all stored sound play, and no silence of the stream's own.
struct Sound_Path {
    Pcm_Stream stream;
    Test_Gate gate;
    Audio_Player player;
    Audio_Decoder decoder{&player};

    bool open(std::int64_t start_ms)
    {
        gate.play_until = Sound_Allowance::none; // the device plays nothing before it pauses
        player.set_sound_gate(&gate);
        if (!player.open(start_ms))
            return false;
        SDL_PauseAudio(1);
        gate.play_until = Sound_Allowance::no_limit;
        return decoder.open(stream.get());
    }
    // The player first: it releases a decode waiting for room.
    ~Sound_Path()
    {
        player.close();
        decoder.close();
    }
};

// The left samples of every frame stored, silence as 0, read as the device
// would with nothing holding the sound back.
std::vector<std::int16_t> stored_frames(Audio_Player& player)
{
    std::vector<std::int16_t> frames;
    for (int bytes; (bytes = player.get_queued_bytes()) > 0;) {
        const std::vector<std::uint8_t> buffer = fill_buffer(player, bytes);
        for (std::size_t at = 0; at < buffer.size(); at += device_frame_bytes)
            frames.push_back(static_cast<std::int16_t>(buffer[at] | buffer[at + 1] << 8));
    }
    return frames;
}

// `count` frames of silence, then of sound counting from `first`.
void expect_run(const std::vector<std::int16_t>& frames, std::size_t& at, int silent, int sounding,
                int first)
{
    for (int i = 0; i < silent; ++i, ++at)
        ASSERT_EQ(frames.at(at), 0) << "frame " << at;
    int expected = first;
    for (int i = 0; i < sounding; ++i, ++at) {
        ASSERT_EQ(frames.at(at), expected) << "frame " << at;
        expected = next_count(expected);
    }
}

struct Packet {
    std::int64_t ms;
    int frames;
};

struct Stretch {
    int silent;
    int sounding;
    int first; // the count the sound starts at
};

struct Timeline_Case {
    const char* name;
    std::int64_t start_ms;
    std::vector<Packet> packets;
    std::vector<Stretch> stored;
};

// An mp3 frame's worth of sound, 26.12 ms.
constexpr int piece_frames = 1152;

// `count` pieces of `frames` back to back, each stamped at `stamp` of its
// number and its time in ms as played, rounded to whole ms as a file's.
std::vector<Packet> pieces(int count, int frames, const std::function<double(int, double)>& stamp)
{
    std::vector<Packet> made;
    for (int n = 0; n < count; ++n)
        made.push_back({std::llround(stamp(n, n * frames * 1000.0 / device_sample_rate)), frames});
    return made;
}

// Sound whose stamps jitter, or drift, around the pace of its samples: all
// of it is stored back to back, with no silence and nothing cut.
std::vector<Timeline_Case> paced_cases()
{
    std::vector<Timeline_Case> made;
    const auto add = [&](const char* name, int frames, std::vector<Packet> packets) {
        const int count = static_cast<int>(packets.size());
        made.push_back({name, 0, std::move(packets), {{0, count * frames, 1}}});
    };
    add("stamps 40 ms early and late by turns", piece_frames,
        pieces(60, piece_frames, [](int n, double ms) { return ms + 40 + (n % 2 ? -80 : 0); }));
    add("stamps 40 ms early and late three at a time", piece_frames,
        pieces(60, piece_frames, [](int n, double ms) { return ms + 40 + (n / 3 % 2 ? -80 : 0); }));
    std::minstd_rand numbers(7);
    add("stamps jittering up to 40 ms", piece_frames, pieces(200, piece_frames, [&](int, double ms) {
            return ms + 40 + static_cast<double>(numbers() % 81) - 40;
        }));
    add("stamps drifting 2 % ahead of the samples", 4410,
        pieces(40, 4410, [](int, double ms) { return ms * 1.02; }));
    add("stamps drifting 2 % behind the samples", 4410,
        pieces(40, 4410, [](int, double ms) { return ms * 0.98; }));
    return made;
}

class Audio_Timeline : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start_audio_library()); }
    void TearDown() override { release_audio_library(); }
};

TEST_F(Audio_Timeline, each_sound_is_stored_at_its_time)
{
    const Timeline_Case cases[] = {
        {"sound from the start", 0, {{0, 1000}, {23, 1000}}, {{0, 2000, 1}}},
        {"sound that starts late", 0, {{100, 1000}, {123, 1000}}, {{4410, 2000, 1}}},
        {"sound from the stream's start", 200, {{200, 1000}}, {{0, 1000, 1}}},
        {"a gap", 0, {{0, 1000}, {500, 1000}, {523, 1000}}, {{0, 1000, 1}, {22050 - 1000, 2000, 1001}}},
        {"a gap longer than the ring holds", 0, {{0, 1000}, {4000, 100}, {4002, 100}},
         {{0, 1000, 1}, {4 * 44100 - 1000, 200, 1001}}},
        {"sound for a time already stored", 0, {{0, 8820}, {80, 8820}, {280, 100}},
         {{0, 8820, 1}, {0, 8820 - 5292 + 100, 8820 + 5292 + 1}}},
        {"sound wholly before what is stored", 0, {{0, 8820}, {20, 1000}, {200, 10}},
         {{0, 8820, 1}, {0, 10, 9821}}},
        {"a gap of 100 ms", 0, {{0, 4410}, {200, 4410}, {300, 4410}}, {{0, 4410, 1}, {4410, 8820, 4411}}},
        {"a small gap", 0, {{0, 4410}, {130, 4410}}, {{0, 8820, 1}}},
        {"a small overlap", 0, {{0, 4410}, {90, 4410}}, {{0, 8820, 1}}},
        {"timestamps drifting 0.5 % ahead of the samples", 0,
         {{0, 4410}, {101, 4410}, {201, 4410}, {302, 4410}, {402, 4410}, {503, 4410}},
         {{0, 6 * 4410, 1}}},
        {"timestamps drifting 0.5 % behind the samples", 0,
         {{0, 4410}, {100, 4410}, {199, 4410}, {299, 4410}, {398, 4410}, {498, 4410}},
         {{0, 6 * 4410, 1}}},
        {"a gap the sound after it goes on from", 0, {{0, 4410}, {500, 4410}, {600, 4410}},
         {{0, 4410, 1}, {4 * 4410, 2 * 4410, 4411}}},
        {"every other timestamp 500 ms late", 0,
         {{0, 4410}, {600, 4410}, {200, 4410}, {800, 4410}, {400, 4410}, {500, 4410}},
         {{0, 6 * 4410, 1}}},
        {"one timestamp 500 ms early", 0, {{0, 4410}, {100, 4410}, {-300, 4410}, {300, 4410}},
         {{0, 4 * 4410, 1}}},
        {"the last timestamp 500 ms late, at the stream's end", 0, {{0, 4410}, {600, 4410}},
         {{0, 2 * 4410, 1}}},
    };
    std::vector<Timeline_Case> all(std::begin(cases), std::end(cases));
    for (Timeline_Case& c : paced_cases())
        all.push_back(std::move(c));
    for (const Timeline_Case& c : all) {
        SCOPED_TRACE(c.name);
        Sound_Path path;
        ASSERT_TRUE(path.open(c.start_ms));
        Audio_Player& player = path.player;
        Audio_Decoder& decoder = path.decoder;
        {
            // All queued before the first is decoded, as the read-ahead
            // keeps them: the sound after a piece is there to tell.
            std::lock_guard<std::mutex> decoding(decode_mutex());
            for (const Packet& packet : c.packets)
                ASSERT_TRUE(path.stream.push(decoder, packet.ms, packet.frames));
            ASSERT_TRUE(path.stream.push(decoder, 0, 0)); // the stream's end
        }
        // Read as it is stored: a gap may be longer than the ring holds.
        std::vector<std::int16_t> frames;
        while (!decoder.is_idle() || player.get_queued_bytes() > 0) {
            const std::vector<std::int16_t> more = stored_frames(player);
            frames.insert(frames.end(), more.begin(), more.end());
            if (more.empty())
                wait_until([&] { return decoder.is_idle() || player.get_queued_bytes() > 0; });
        }
        std::size_t at = 0;
        for (const Stretch& run : c.stored)
            expect_run(frames, at, run.silent, run.sounding, run.first);
        EXPECT_EQ(at, frames.size()) << "nothing more is stored";
    }
}

// Silence the device played where the stream had no sound is part of the
// stream's time: sound that comes later starts after it.
TEST_F(Audio_Timeline, sound_after_the_streams_own_silence_follows_it)
{
    Sound_Path path;
    ASSERT_TRUE(path.open(0));
    Audio_Player& player = path.player;
    Audio_Decoder& decoder = path.decoder;
    path.gate.silent_until = 100; // the stream has no sound before 100 ms
    for (int buffer = 0; buffer < 10; ++buffer)
        fill_buffer(player, device_buffer_frames * device_frame_bytes);
    EXPECT_EQ(player.get_clock_ms(), 100);

    path.gate.silent_until = Sound_Allowance::none;
    ASSERT_TRUE(path.stream.push(decoder, -20, 8820)); // its first 120 ms were played as silence
    ASSERT_TRUE(path.stream.push(decoder, 180, 100));
    ASSERT_TRUE(wait_until([&] { return decoder.is_idle(); }));
    const std::vector<std::int16_t> frames = stored_frames(player);
    std::size_t at = 0;
    expect_run(frames, at, 0, 8820 - 5292, 5293);
    expect_run(frames, at, 0, 100, 8821);
    EXPECT_EQ(at, frames.size());
}

// What the player holds is `frames` of sound stored back to back.
void expect_all_back_to_back(Audio_Player& player, int frames)
{
    const std::vector<std::int16_t> stored = stored_frames(player);
    std::size_t at = 0;
    expect_run(stored, at, 0, frames, 1);
    EXPECT_EQ(at, stored.size());
}

// Says when no more sound can come before a time, as the test sets it, and
// counts how often it was asked.
class Test_Arrival : public Sound_Arrival {
public:
    std::int64_t sound_complete_until() const override
    {
        ++asked;
        return until.load();
    }
    std::atomic<std::int64_t> until{Sound_Allowance::none};
    mutable std::atomic<int> asked{0};
};

// The last piece of sound stamped 150 ms late, and nothing after it yet: it
// is held while sound may still come before its end, and plays back to back
// once none can.
TEST_F(Audio_Timeline, a_piece_held_plays_once_no_sound_can_come_before_its_end)
{
    Sound_Path path;
    Test_Arrival arrival;
    path.decoder.set_sound_arrival(&arrival);
    ASSERT_TRUE(path.open(0));
    Audio_Decoder& decoder = path.decoder;
    ASSERT_TRUE(path.stream.push(decoder, 0, 4410));
    ASSERT_TRUE(path.stream.push(decoder, 250, 4410));
    ASSERT_TRUE(wait_until([&] { return decoder.queue().is_idle(); }));
    // The file read on, to where sound may still come: 1 ms short of the
    // piece's end.
    for (const std::int64_t until : {Sound_Allowance::none, std::int64_t{349}}) {
        arrival.until = until;
        const int asked = arrival.asked.load();
        decoder.file_read_on();
        ASSERT_TRUE(wait_until([&] { return arrival.asked.load() > asked && decoder.queue().is_idle(); }));
        EXPECT_FALSE(decoder.is_idle()) << "the piece is held while sound may come up to " << until << " ms";
    }
    arrival.until = 350;
    decoder.file_read_on();
    ASSERT_TRUE(wait_until([&] { return decoder.is_idle(); }));
    expect_all_back_to_back(path.player, 8820);
}

// Read past already when the piece is held (the demuxer now waiting for
// data, with no word to give): it plays back to back at once.
TEST_F(Audio_Timeline, a_piece_held_after_the_file_was_read_past_it_plays_at_once)
{
    Sound_Path path;
    Test_Arrival arrival;
    arrival.until = 10000;
    path.decoder.set_sound_arrival(&arrival);
    ASSERT_TRUE(path.open(0));
    ASSERT_TRUE(path.stream.push(path.decoder, 0, 4410));
    ASSERT_TRUE(path.stream.push(path.decoder, 250, 4410));
    ASSERT_TRUE(wait_until([&] { return path.decoder.is_idle(); }));
    expect_all_back_to_back(path.player, 8820);
}

// Sound played back to back whose timestamps say otherwise: the clock is
// steered towards each piece's own time when it is heard, running at most
// a tenth faster or slower than the sound, and never back.
TEST_F(Audio_Timeline, the_clock_follows_the_time_of_the_sound_heard_without_going_back)
{
    Sound_Path path;
    ASSERT_TRUE(path.open(0));
    Audio_Player& player = path.player;
    Audio_Decoder& decoder = path.decoder;
    // Stamped 30 ms after the sound before it, then 30 ms before: too
    // little to edit the sound, so the clock follows the timestamps.
    ASSERT_TRUE(path.stream.push(decoder, 0, 4410));
    ASSERT_TRUE(path.stream.push(decoder, 130, 5 * 4410));
    ASSERT_TRUE(path.stream.push(decoder, 600, 5 * 4410));
    ASSERT_TRUE(wait_until([&] { return decoder.is_idle(); }));
    // The stream time heard after each 10 ms played, where the clock
    // catches up with it: 30 ms ahead at a tenth of 10 ms a buffer.
    struct Reading {
        int played_ms;
        int clock_ms;
    } readings[] = {{100, 100}, {400, 430}, {600, 630}, {900, 900}, {1100, 1100}};
    const int buffer_frames = device_sample_rate / 100;
    int played_ms = 0;
    std::int64_t clock = player.presentation_ms();
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.played_ms);
        for (; played_ms < reading.played_ms; played_ms += 10) {
            fill_buffer(player, buffer_frames * device_frame_bytes);
            const std::int64_t now = player.get_clock_ms();
            EXPECT_GE(now - clock, 8) << "the clock runs at least nine tenths of the sound's pace";
            EXPECT_LE(now - clock, 12) << "and at most eleven tenths";
            clock = now;
        }
        EXPECT_NEAR(clock, reading.clock_ms, 2);
    }
}

} // namespace
