// The demuxer reads on while either stream holds less than a second to
// decode, and stops at the byte bound whatever the times say.

#include "player/playback/read_ahead.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <condition_variable>
#include <future>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace std::chrono_literals;

namespace {

// Decodes nothing until the test lets it: packets stay queued.
class Held_Decoding {
public:
    // decode() hands the decoder a callable that blocks until release(). The first packet pushed
    // is taken into it and held, so every later packet stays queued and queued_ms and queued_bytes
    // only grow.
    Packet_Decoder::Decode decode()
    {
        return [this](AVCodecContext*, AVPacket*) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate makes a release that came before the wait, or a spurious wakeup, do
            // the right thing. Once released is true, every later decode returns at once, so the
            // hold cannot be put back.
            changed.wait(lock, [this] { return released; });
        };
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The flag is set under the mutex before notifying. A waiter between its check and its
        // sleep cannot miss the change.
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

// Two streams of PCM in milliseconds, each with a decoder held by the test.
class Read_Ahead_Test : public testing::Test {
protected:
    // The time base is 1/1000, so each packet's pts is its time in milliseconds. Both decoders
    // report to read_ahead, which is how a draining queue wakes wait_for_room.
    void SetUp() override
    {
        for (AVStream*& stream : streams) {
            stream = avformat_new_stream(format, nullptr);
            stream->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
            stream->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
            stream->codecpar->sample_rate = 44100;
            av_channel_layout_default(&stream->codecpar->ch_layout, 2);
            stream->time_base = AVRational{1, 1000};
        }
        ASSERT_TRUE(pictures.open(streams[0]));
        ASSERT_TRUE(sound.open(streams[1]));
        pictures.set_listener(&read_ahead);
        sound.set_listener(&read_ahead);
    }
    void TearDown() override
    {
        // Both holds are released before the idle wait below, because a decoder still held in its
        // callable never turns idle and the wait would fail.
        picture_decoding.release();
        sound_decoding.release();
        // Drained before the read-ahead they tell goes.
        EXPECT_TRUE(wait_until([&] { return pictures.is_idle() && sound.is_idle(); }));
        pictures.close();
        sound.close();
        avformat_free_context(format);
    }

    // Returns whether the decoder took the packet. The local packet is freed whether it was taken
    // or not.
    static bool push(Packet_Decoder& decoder, std::int64_t ms, int bytes = 100)
    {
        AVPacket* packet = av_packet_alloc();
        av_new_packet(packet, bytes);
        packet->pts = packet->dts = ms;
        const bool taken = decoder.push_packet(packet);
        av_packet_free(&packet);
        return taken;
    }
    // Packets every 100 ms from `from` to `to`; the first is taken for
    // decoding and held there.
    static void push_span(Packet_Decoder& decoder, std::int64_t from, std::int64_t to)
    {
        // Example: push_span(sound, 0, 1000) pushes eleven packets, 0 to 1000. The one at 0 is
        // held in decoding and ten wait, 100 to 1000, so queued_ms is 1000 - 0 - 100 = 900.
        for (std::int64_t ms = from; ms <= to; ms += 100)
            ASSERT_TRUE(push(decoder, ms));
        ASSERT_TRUE(wait_until([&] { return decoder.queued_ms() == to - from - 100; }));
    }

    AVFormatContext* format = avformat_alloc_context();
    AVStream* streams[2] = {};
    Held_Decoding picture_decoding;
    Held_Decoding sound_decoding;
    Packet_Decoder pictures{picture_decoding.decode()};
    Packet_Decoder sound{sound_decoding.decode()};
    Read_Ahead read_ahead{pictures, sound};
    std::atomic<bool> stop{false};
};

TEST_F(Read_Ahead_Test, reads_on_while_either_stream_holds_less_than_a_second)
{
    EXPECT_TRUE(read_ahead.wait_for_room(stop)) << "both empty";
    // The pictures now hold 4900 ms, but the sound is empty, so the read goes on.
    push_span(pictures, 0, 5000);
    EXPECT_TRUE(read_ahead.wait_for_room(stop)) << "the sound runs dry";
    push_span(sound, 0, 1000);
    EXPECT_TRUE(read_ahead.wait_for_room(stop)) << "the sound holds 900 ms";
    // A packet at 1100 raises the sound to 1000 ms, so both streams now hold a full second.
    ASSERT_TRUE(push(sound, 1100));

    auto waiting = std::async(std::launch::async, [&] { return read_ahead.wait_for_room(stop); });
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "both hold a second";
    // The drained queue falls below a second, and through the listener this wakes the waiting
    // read.
    sound_decoding.release(); // the sound queue drains
    ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}

TEST_F(Read_Ahead_Test, stops_at_the_byte_bound_and_at_a_stop)
{
    // Each packet is 1 MiB and its pts is 1 ms past the last. The bytes reach byte_bound while
    // queued_ms stays far under enough_ms, so only the byte bound can make the read-ahead full.
    const int packet_bytes = 1024 * 1024;
    ASSERT_TRUE(push(pictures, 0, packet_bytes)); // taken for decoding, held
    ASSERT_TRUE(wait_until([&] { return pictures.queued_bytes() == 0; }));
    for (int i = 1; pictures.queued_bytes() < Read_Ahead::byte_bound; ++i)
        ASSERT_TRUE(push(pictures, i, packet_bytes));
    EXPECT_LT(pictures.queued_ms(), Read_Ahead::enough_ms);
    EXPECT_TRUE(read_ahead.is_full());

    auto waiting = std::async(std::launch::async, [&] { return read_ahead.wait_for_room(stop); });
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "the bytes hold the read";
    // The stop is set before the wake, so the woken waiter sees it when it checks again.
    stop = true;
    read_ahead.wake();
    ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(waiting.get()) << "a stop ends the wait";

    stop = false;
    // Once released, the picture decoder drains its queue below the byte bound, so room comes back
    // without a stop.
    picture_decoding.release();
    EXPECT_TRUE(read_ahead.wait_for_room(stop));
    EXPECT_FALSE(read_ahead.is_full());
}

} // namespace
