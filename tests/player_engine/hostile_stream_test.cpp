// Streams that are not what their name says: an HLS playlist named ".flv",
// locally and from the service, whose segment the service never sends.
// Nothing may fetch that segment, and a play of it ends and stops at once.

#include "core/url/address_scheme.h"
#include "player/playback/playback_engine.h"
#include "player/stream/stream_input.h"
#include "tests/support/ended_recorder.h"
#include "tests/player_engine/stream_fixture.h"
#include "tests/player_engine/video_doubles.h"

#include <chrono>
#include <future>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace std::chrono;

namespace {

class Hostile_Stream : public Stream_Test {
protected:
    void SetUp() override
    {
        Stream_Test::SetUp();
        ASSERT_TRUE(write_file(config / "playlist.flv", Stand_In_Service::hls_playlist(service.host())));
        addresses = {"file:///" + (config / "playlist.flv"),
                     "http://" + service.host() + "/test/playlist.flv"};
    }

    // True when anyone asked the service for the playlist's segment.
    bool segment_was_asked_for() const
    {
        for (const Logged_Request& request : service.requests())
            if (request.target.find("/test/segment.ts") != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> addresses;
};

TEST_F(Hostile_Stream, AnHlsPlaylistNamedFlvOpensAsNothingAndAsksForNothing)
{
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        auto cache = is_http_address(url) ? std::make_shared<Http_Stream_Cache>() : nullptr;
        auto open = std::async(std::launch::async, [&] { return open_stream_input(url, cache); });
        ASSERT_EQ(open.wait_for(seconds(30)), std::future_status::ready);
        AVFormatContext* input = open.get();
        EXPECT_EQ(input, nullptr);
        close_stream_input(&input);
    }
    EXPECT_FALSE(segment_was_asked_for());
}

TEST_F(Hostile_Stream, APlayOfAnHlsPlaylistEndsByItselfAndStopsAtOnce)
{
    Recording_Screen screen;
    Ended_Recorder recorder;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine_owner = std::make_unique<Playback_Engine>(&screen, recorder.reports());
    Playback_Engine& engine = *engine_owner;
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        const std::uint64_t generation = engine.request_play(url);
        ASSERT_TRUE(recorder.wait_for(generation, seconds(30)));
        const steady_clock::time_point start = steady_clock::now();
        engine.stop();
        EXPECT_LT(steady_clock::now() - start, seconds(10));
        EXPECT_TRUE(engine.is_reading_stopped());
        EXPECT_EQ(screen.count(), 0u);
    }
    EXPECT_FALSE(segment_was_asked_for());
}

TEST_F(Hostile_Stream, TheStopFlagEndsFFmpegsWork)
{
    std::atomic<bool> stop{true};
    const std::string video = "file:///" + service.video_file(service.video_ids().at(0));
    EXPECT_EQ(open_stream_input(video, nullptr, &stop), nullptr) << "a stopped play opens nothing";

    stop = false;
    AVFormatContext* input = open_stream_input(video, nullptr, &stop);
    ASSERT_NE(input, nullptr);
    stop = true;
    EXPECT_LT(avformat_find_stream_info(input, nullptr), 0);
    close_stream_input(&input);
}

} // namespace
