/*
 * Tests the service's test hooks: pacing, cutting and stalling of response bodies, failure
 * statuses set by path, the /loop redirect and the request log. SetUp fetches one video whole
 * before any hook is set, and each hooked fetch is compared against it. Hooks stay set until
 * clear_hooks. Where a body stalls, fetch_then runs the fetch on its own thread and the test stops
 * the service to end it.
 */
#include "service/url_text.h"
#include "tests/service/service_fixture.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono;

class Service_Hooks : public Service_Test {
protected:
    void SetUp() override
    {
        Service_Test::SetUp();
        // The catalogue's first video, with its token percent-escaped for the query string.
        video_id = service.video_ids().at(0);
        video_path = "/get_video?video_id=" + video_id + "&t=" + percent_escape(service.video_token(video_id));
        // Fetched while no hook is set: the whole body that hooked fetches are compared with. It
        // must exceed 10000 bytes so that the cuts at 5000 and the pieces of 1000 fall inside it.
        whole_video = get(video_path).body;
        ASSERT_GT(whole_video.size(), 10000u);
    }

    // Fetches the video on a thread of its own; once at least `bytes` have
    // arrived, runs `then` (which must end the transfer) and returns what
    // the fetch got.
    Fetch_Result fetch_then(size_t bytes, const std::function<void()>& then)
    {
        // mutex guards received, which the data callback writes on the client thread and the wait
        // below reads.
        std::mutex mutex;
        std::condition_variable arrived;
        size_t received = 0;
        Fetch_Options options;
        options.on_data = [&](size_t total) {
            std::lock_guard<std::mutex> lock(mutex);
            received = total;
            arrived.notify_all();
        };
        Fetch_Result result;
        // result is written by the client thread and read only after join, so it needs no lock.
        std::thread client([&] { result = get(video_path, options); });
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Waits at most 30 s. If the bytes never come, the failure is recorded and then still
            // runs, so the transfer is ended and join can return.
            EXPECT_TRUE(arrived.wait_for(lock, seconds(30), [&] { return received >= bytes; }));
        }
        // then must end the transfer: join waits for the fetch, and on a stalled body the fetch
        // would otherwise never return.
        then();
        client.join();
        return result;
    }

    std::string video_id;
    std::string video_path;
    std::string whole_video;
};

TEST_F(Service_Hooks, PacedBodiesArriveWholeAfterTheirPauses)
{
    Body_Pacing pacing;
    // The + 1 keeps the count at four pieces: for a body of 10001 bytes, 10001 / 4 + 1 = 2501, and
    // four pieces of 2501 cover 10004 bytes.
    pacing.piece_size = whole_video.size() / 4 + 1; // four pieces
    pacing.pause = milliseconds(60);
    service.pace_responses("/get_video", pacing);
    auto started = steady_clock::now();
    Fetch_Result result = get(video_path);
    auto elapsed = steady_clock::now() - started;
    EXPECT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.body, whole_video);
    EXPECT_GE(elapsed, 3 * pacing.pause) << "three pauses between four pieces";
}

TEST_F(Service_Hooks, CutBodiesEndEarly)
{
    Body_Pacing pacing;
    // The body stops after 5000 bytes while Content-Length still gives the whole size, so curl
    // reports a partial file.
    pacing.cut_after_bytes = 5000;
    service.pace_responses("/get_video", pacing);
    Fetch_Result result = get(video_path);
    EXPECT_EQ(result.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(result.body, whole_video.substr(0, 5000));
    EXPECT_EQ(result.content_length, static_cast<curl_off_t>(whole_video.size()));

    // clear_hooks removes the pacing, and the next fetch gets the whole body again.
    service.clear_hooks();
    EXPECT_EQ(get(video_path).body, whole_video);
}

// A body a test serves itself is sent as the hooks say, like the
// service's own.
TEST_F(Service_Hooks, ServedBodiesArePacedAndCutToo)
{
    // 100000 bytes in pieces of 4096: the cut at 5000 falls inside the second piece, and exactly
    // 5000 bytes arrive.
    const std::string body(100000, 'x');
    service.serve_body("/test/served", body, "video/x-flv");
    Body_Pacing pacing;
    pacing.piece_size = 4096;
    pacing.cut_after_bytes = 5000;
    service.pace_responses("/test/served", pacing);
    Fetch_Result result = get("/test/served");
    EXPECT_EQ(result.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(result.body, body.substr(0, 5000));
    EXPECT_EQ(result.content_length, static_cast<curl_off_t>(body.size()));
    EXPECT_EQ(result.content_type, "video/x-flv");
}

TEST_F(Service_Hooks, StopReturnsPromptlyDuringAStalledBody)
{
    Body_Pacing pacing;
    // Stalled after its first piece of 1000 bytes, the body never ends on its own. fetch_then
    // waits for the first byte, then stops the service while the transfer is still open.
    pacing.piece_size = 1000;
    pacing.stall_after_first_piece = true;
    service.pace_responses("/get_video", pacing);

    Fetch_Result result = fetch_then(1, [&] {
        auto started = steady_clock::now();
        service.stop();
        EXPECT_LT(steady_clock::now() - started, seconds(10)); // the body never ends
    });
    EXPECT_EQ(result.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(result.body, whole_video.substr(0, 1000));
}

TEST_F(Service_Hooks, StalledWithoutAPieceSizeSendsHalf)
{
    Body_Pacing pacing;
    // With no piece size, the body stalls once half of it has been sent, so fetch_then waits for
    // that half before stopping the service.
    pacing.stall_after_first_piece = true;
    service.pace_responses("/get_video", pacing);
    Fetch_Result result = fetch_then(whole_video.size() / 2, [&] { service.stop(); });
    EXPECT_EQ(result.body, whole_video.substr(0, whole_video.size() / 2));
}

// Paced, then stalled after so many bytes, not on a piece's edge: they
// arrive, and nothing after them until the service stops.
TEST_F(Service_Hooks, StalledAfterSomeBytesSendsThoseInTheirPieces)
{
    Body_Pacing pacing;
    pacing.piece_size = 1000;
    pacing.pause = milliseconds(10);
    // 4500 falls inside the fifth piece of 1000: four whole pieces and 500 bytes of the fifth
    // arrive.
    pacing.stall_after_bytes = 4500;
    service.pace_responses("/get_video", pacing);
    Fetch_Result result = fetch_then(4500, [&] { service.stop(); });
    EXPECT_EQ(result.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(result.body, whole_video.substr(0, 4500));
}

TEST_F(Service_Hooks, FailuresAnswerWithTheStatusUntilCleared)
{
    const std::string feed = "/feeds/api/standardfeeds/most_viewed?start-index=1&format=5&max-results=50";
    // A status applies to paths under the one it is set for: top_rated gets the 503 set for
    // standardfeeds, while most_viewed has its own 500, and other paths answer normally.
    service.fail_responses("/feeds/api/standardfeeds", 503);
    service.fail_responses("/feeds/api/standardfeeds/most_viewed", 500); // the last set counts
    EXPECT_EQ(get(feed).status, 500);
    EXPECT_EQ(get("/feeds/api/standardfeeds/top_rated").status, 503);
    EXPECT_EQ(get("/feeds/api/videos?vq=cat").status, 200);
    service.clear_hooks();
    EXPECT_EQ(get(feed).status, 200);
}

TEST_F(Service_Hooks, LoopRedirectsToItself)
{
    service.clear_requests();
    Fetch_Options follow;
    // The fetch follows /loop's redirects until curl gives up after ten, and each hop asks for
    // /loop again.
    follow.follow_redirects = true;
    Fetch_Result result = get("/loop", follow);
    EXPECT_EQ(result.code, CURLE_TOO_MANY_REDIRECTS);
    std::vector<Logged_Request> log = service.requests();
    EXPECT_EQ(log.size(), 11u) << "the first request and ten redirects";
    for (const Logged_Request& request : log)
        EXPECT_EQ(request.target, "/loop");
}

TEST_F(Service_Hooks, TheLogKeepsEachRequest)
{
    service.clear_requests();
    Fetch_Options options;
    // A Referer the log must keep as sent, and a %2B the logged target must keep escaped.
    options.headers = {"Referer: http://example.com/from"};
    get("/watch?v=" + video_id + "&feature=%2B", options);
    // A POST body, logged as the body. The GET's body is logged empty, and the POST, sent without
    // a Referer, has an empty referer.
    Fetch_Options post;
    post.post = true;
    post.post_body = "a=1&b=2";
    get("/accounts/ClientLogin", post);

    std::vector<Logged_Request> log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].target, "/watch?v=" + video_id + "&feature=%2B");
    EXPECT_EQ(log[0].host, service.host());
    EXPECT_EQ(log[0].referer, "http://example.com/from");
    EXPECT_EQ(log[0].body, "");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, "a=1&b=2");
    EXPECT_EQ(log[1].referer, "");
    // clear_requests empties the log.
    service.clear_requests();
    EXPECT_TRUE(service.requests().empty());
}
