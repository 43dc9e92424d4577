#include "core/url/address_scheme.h"
#include "player/stream/file_input.h"
#include "player/stream/http_input.h"
#include "player/stream/stream_input.h"
#include "tests/player_engine/stream_fixture.h"

#include <chrono>
#include <future>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace std::chrono;

namespace {

// Follows FFmpeg's packet-read contract: a negative answer ends the stream and must be
// AVERROR_EOF. A zero count is flagged and also ends the loop, so the loop cannot spin.
std::string read_all(Input_Source& source, int chunk)
{
    std::string bytes;
    std::string buffer(static_cast<size_t>(chunk), '\0');
    for (;;) {
        int count = source.read_packet(reinterpret_cast<std::uint8_t*>(&buffer[0]), chunk);
        if (count < 0) {
            EXPECT_EQ(count, AVERROR_EOF);
            return bytes;
        }
        EXPECT_GT(count, 0) << "a read never answers 0";
        if (count == 0)
            return bytes;
        bytes.append(buffer, 0, static_cast<size_t>(count));
    }
}

} // namespace

TEST(Stream_File_Input, AnswersSizeSeeksAndEndOfFile)
{
    Temp_Dir directory;
    const std::string content = "0123456789abcdef";
    ASSERT_TRUE(write_file(directory / "clip é.flv", content));
    // A "file:///" address followed by the absolute path, as Open File makes it.
    std::unique_ptr<File_Input> input = File_Input::open("file:///" + (directory / "clip é.flv"));
    ASSERT_TRUE(input);

    EXPECT_EQ(input->seek(0, AVSEEK_SIZE), 16);
    EXPECT_EQ(input->seek(0, AVSEEK_SIZE | AVSEEK_FORCE), 16);
    struct Case {
        std::int64_t offset;
        int whence;
        std::int64_t position;
    };
    // The cases run in order against one position: a SEEK_CUR of 3 from 4 gives 7, and a SEEK_END
    // of -2 on 16 bytes gives 14; a set carrying AVSEEK_FORCE still lands on 5.
    const Case cases[] = {
        {4, SEEK_SET, 4},
        {3, SEEK_CUR, 7},
        {-2, SEEK_END, 14},
        {5, SEEK_SET | AVSEEK_FORCE, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input->seek(c.offset, c.whence), c.position) << c.offset << " " << c.whence;
    // A negative target is refused with a negative answer; the seek to 10 then leaves 6 bytes,
    // "abcdef", to read.
    EXPECT_LT(input->seek(-1, SEEK_SET), 0);
    input->seek(10, SEEK_SET);
    EXPECT_EQ(read_all(*input, 4), "abcdef");
    std::uint8_t byte;
    EXPECT_EQ(input->read_packet(&byte, 1), AVERROR_EOF) << "still at the end";
}

TEST(Stream_File_Input, AddressLosesExactlyItsFirstEightCharacters)
{
    Temp_Dir directory;
    ASSERT_TRUE(write_file(directory / "a.flv", "x"));
    EXPECT_TRUE(File_Input::open("FILE:///" + (directory / "a.flv")));
    // Only the count matters: any eight characters are dropped. A seven-character prefix therefore
    // loses the path's first character, and "file:/" leaves nothing to open.
    EXPECT_TRUE(File_Input::open("12345678" + (directory / "a.flv")));
    EXPECT_FALSE(File_Input::open("file://" + (directory / "a.flv")));
    EXPECT_FALSE(File_Input::open("file:///" + (directory / "missing.flv")));
    EXPECT_FALSE(File_Input::open("file:/"));
}

TEST_F(Stream_Test, HttpInputAnswersReceivedBytesAsItsSize)
{
    auto cache = std::make_shared<Http_Stream_Cache>();
    Http_Input input(cache);
    // Before start the cache has received nothing, so the size is 0 and a read answers
    // AVERROR_EOF.
    EXPECT_EQ(input.seek(0, AVSEEK_SIZE), 0) << "before the first block";
    std::uint8_t byte;
    EXPECT_EQ(input.read_packet(&byte, 1), AVERROR_EOF) << "nothing started";

    cache->start(video_url);
    EXPECT_EQ(read_all(input, 32768), video_bytes);
    // After the whole body, the size is the received count. A forced set to 7 is allowed, but a
    // step of -8 from 7 would reach -1 and is refused.
    EXPECT_EQ(input.seek(0, AVSEEK_SIZE), static_cast<std::int64_t>(video_bytes.size()));
    EXPECT_EQ(input.seek(7, SEEK_SET | AVSEEK_FORCE), 7);
    EXPECT_LT(input.seek(-8, SEEK_CUR), 0);
}

TEST_F(Stream_Test, OpensTheVideoOverBothInputs)
{
    const std::string file_url = "file:///" + service.video_file(service.video_ids().at(0));
    for (const std::string& url : {video_url, file_url}) {
        SCOPED_TRACE(url);
        std::shared_ptr<Http_Stream_Cache> cache;
        if (is_http_address(url))
            cache = std::make_shared<Http_Stream_Cache>();
        AVFormatContext* input = open_stream_input(url, cache);
        ASSERT_TRUE(input);
        ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
        EXPECT_STREQ(input->iformat->name, "flv");
        EXPECT_EQ(input->nb_streams, 2u);
        AVPacket* packet = av_packet_alloc();
        int packets = 0;
        while (av_read_frame(input, packet) >= 0) {
            ++packets;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        EXPECT_GT(packets, 10);
        // The name is taken before close, because close_stream_input nulls the context. The file
        // must then outlive the close while `cache` still holds a reference, and go once that
        // reference is dropped.
        std::string cache_file = cache ? cache->cache_file_name() : std::string();
        close_stream_input(&input);
        EXPECT_EQ(input, nullptr);
        if (cache) {
            EXPECT_EQ(cache->get_received(), static_cast<std::int64_t>(video_bytes.size()));
            EXPECT_GE(file_size(cache_file), 0) << "still held by the caller";
            cache.reset();
            EXPECT_EQ(file_size(cache_file), -1);
        }
    }
}

TEST_F(Stream_Test, RefusesWhatItCannotOpen)
{
    Temp_Dir directory;
    ASSERT_TRUE(write_file(directory / "text.flv", std::string(5000, 'x')));
    struct Case {
        std::string url;
        bool with_cache;
    };
    // Each case fails at a different stage: a missing file, a file that is no stream, an http
    // address with no cache, a scheme neither input takes, and a path the service does not serve.
    const Case cases[] = {
        {"file:///" + (directory / "missing.flv"), false},
        {"file:///" + (directory / "text.flv"), false},   // not a stream
        {video_url, false},                               // http without a cache
        {"ftp://127.0.0.1/v.flv", true},
        {"http://" + service.host() + "/no/such/video", true},
    };
    for (const Case& c : cases) {
        auto cache = c.with_cache ? std::make_shared<Http_Stream_Cache>() : nullptr;
        AVFormatContext* input = open_stream_input(c.url, cache);
        EXPECT_EQ(input, nullptr) << c.url;
        close_stream_input(&input);
    }
}

TEST_F(Stream_Test, StopEndsAnOpenThatWaitsForData)
{
    stall_after(1); // too little for the demuxer to know the stream
    auto cache = std::make_shared<Http_Stream_Cache>();
    auto open = std::async(std::launch::async, [&] { return open_stream_input(video_url, cache); });
    // Once the first byte is in, the open waits in a read for more.
    auto deadline = steady_clock::now() + seconds(30);
    // Polls for up to 30 s for the single byte the paced service sends before it stalls; after
    // that, get_received stays at 1.
    while (cache->get_received() < 1 && steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(cache->get_received(), 1);
    // stop is called from this thread while the open waits in a read on another thread; that open
    // must then give up and return null within 10 s.
    cache->stop();
    ASSERT_EQ(open.wait_for(seconds(10)), std::future_status::ready); // the body never ends
    AVFormatContext* input = open.get();
    EXPECT_EQ(input, nullptr);
    close_stream_input(&input);
}
