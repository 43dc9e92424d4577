#include "client/client_settings.h"
#include "client/youtube_client.h"
#include "tests/client/recording_listener.h"
#include "tests/client/service_fixture.h"

#include <algorithm>
#include <atomic>
#include <curl/curl.h>
#include <future>
#include <gtest/gtest.h>

namespace {

using Feed_Requests = Service_Test;
using Calls = std::vector<std::string>;

const Feed_Request::Kind SEARCH = Feed_Request::SEARCH;
const Feed_Request::Kind STANDARD_FEED = Feed_Request::STANDARD_FEED;
const Feed_Request::Kind UPLOADS = Feed_Request::USER_VIDEOS;

TEST_F(Feed_Requests, AsksForTheFeedAddresses)
{
    const struct {
        Feed_Request::Kind kind;
        std::string text;
        int start;
        int order;
        const char* target;
    } cases[] = {
        {SEARCH, "cats & dogs", 1, ORDER_PUBLISHED,
         "/feeds/api/videos?vq=cats%20%26%20dogs&start-index=1&orderby=published&format=5&max-results=50"},
        {SEARCH, "", 1, ORDER_VIEW_COUNT,
         "/feeds/api/videos?vq=&start-index=1&orderby=viewCount&format=5&max-results=50"},
        {SEARCH, "x", 1, ORDER_RATING,
         "/feeds/api/videos?vq=x&start-index=1&orderby=rating&format=5&max-results=50"},
        {SEARCH, "x", 1, 3, "/feeds/api/videos?vq=x&start-index=1&format=5&max-results=50"},
        {SEARCH, "x", 1, -1, "/feeds/api/videos?vq=x&start-index=1&format=5&max-results=50"},
        {SEARCH, "\xC3\xA4", 1, 3, "/feeds/api/videos?vq=%C3%A4&start-index=1&format=5&max-results=50"},
        {SEARCH, "c++", 1, 3, "/feeds/api/videos?vq=c%2B%2B&start-index=1&format=5&max-results=50"},
        {SEARCH, "a b+c", 1, 3, "/feeds/api/videos?vq=a%20b%2Bc&start-index=1&format=5&max-results=50"},
        {SEARCH, "x", 51, 3, "/feeds/api/videos?vq=x&start-index=51&format=5&max-results=50"},
        {STANDARD_FEED, "most_viewed", 1, 0,
         "/feeds/api/standardfeeds/most_viewed?start-index=1&format=5&max-results=50"},
        {STANDARD_FEED, "top_rated", 51, 0,
         "/feeds/api/standardfeeds/top_rated?start-index=51&format=5&max-results=50"},
        {UPLOADS, "abc", 1, 0, "/feeds/api/users/abc/uploads?start-index=1&max-results=50"},
        {UPLOADS, "abc", 51, 0, "/feeds/api/users/abc/uploads?start-index=51&max-results=50"},
        // A name from a feed stays one path part.
        {UPLOADS, "a/b?c", 1, 0, "/feeds/api/users/a%2Fb%3Fc/uploads?start-index=1&max-results=50"},
    };
    YouTube_Client client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        service.clear_requests();
        Recording_Listener listener;
        client.request_feed({c.kind, c.text, c.start, c.order}, &listener);
        std::vector<Logged_Request> seen = service.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].target, c.target);
        EXPECT_EQ(seen[0].host, service.host());
        EXPECT_EQ(seen[0].body, "");
        Calls calls = listener.calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.front(), c.kind == SEARCH ? "status Search...." : "status Get Feed....");
        // The service knows none of these users.
        EXPECT_EQ(calls.back(), c.kind == UPLOADS ? "finished 1" : "finished 0");
    }
}

TEST_F(Feed_Requests, HandsOverEntriesInDocumentOrder)
{
    YouTube_Client client;
    Recording_Listener listener;
    ASSERT_TRUE(client.search_videos("", 1, 3, &listener));
    Calls calls = listener.calls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "status Search....");
    EXPECT_EQ(calls[1].rfind("total ", 0), 0u);
    EXPECT_EQ(calls[2], "start 1");
    EXPECT_EQ(calls.back(), "finished 0");
    std::vector<Video_Entry> entries = listener.entries();
    EXPECT_EQ(entries.size(), calls.size() - 4);
    EXPECT_LE(entries.size(), 50u);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(calls[3 + i], "entry " + entries[i].id);

    // The result-list form yields the same entries and the total.
    std::vector<Video_Entry> results;
    int total = -1;
    ASSERT_TRUE(client.search_videos("", 1, 3, results, total));
    EXPECT_EQ(describe(results), describe(entries));
    EXPECT_EQ("total " + std::to_string(total), calls[1]);

    // An author's uploads: every entry is theirs.
    ASSERT_FALSE(entries.empty());
    const std::string author = entries[0].author_name;
    std::vector<Video_Entry> uploads;
    ASSERT_TRUE(client.get_user_videos(author, 1, uploads, total));
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.size(), static_cast<size_t>(std::min(total, 50)));
    for (const Video_Entry& entry : uploads)
        EXPECT_EQ(entry.author_name, author);

    std::vector<Video_Entry> feed;
    ASSERT_TRUE(client.get_standard_feed("most_viewed", 1, feed, total));
    EXPECT_FALSE(feed.empty());
}

// A result-list request on a new client against a feed without a total.
TEST_F(Feed_Requests, NewClientGivesZeroTotalWithoutTotalElement)
{
    YouTube_Client client;
    std::vector<Video_Entry> results;
    int total = -1;
    ASSERT_TRUE(client.search_videos("no video has this title at all", 1, 3, results, total));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(total, 0);
}

TEST_F(Feed_Requests, FailedRequestsGiveOnlyStatusAndFinishedAsFailed)
{
    YouTube_Client client;
    const Calls search_calls = {"status Search....", "finished 1"};
    const Calls feed_calls = {"status Get Feed....", "finished 1"};

    // An error answer is a failure and its body is not parsed.
    service.fail_responses("/feeds/api/videos", 500);
    Recording_Listener refused;
    EXPECT_FALSE(client.search_videos("", 1, 3, &refused));
    EXPECT_EQ(refused.calls(), search_calls);
    std::vector<Video_Entry> results;
    int total = -7;
    EXPECT_FALSE(client.search_videos("", 1, 3, results, total));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(total, -7);

    Recording_Listener unknown_user;
    EXPECT_FALSE(client.get_user_videos("nobody-has-this-name", 1, &unknown_user));
    EXPECT_EQ(unknown_user.calls(), feed_calls);

    // No connection at all.
    Client_Settings settings = client_settings();
    settings.FEED_HOST = "127.0.0.1:1";
    set_client_settings(settings);
    Recording_Listener unreachable;
    EXPECT_FALSE(client.get_standard_feed("top_rated", 1, &unreachable));
    EXPECT_EQ(unreachable.calls(), feed_calls);
}

TEST_F(Feed_Requests, FeedSentInSmallBlocksGivesTheSameCalls)
{
    YouTube_Client client;
    Recording_Listener whole;
    ASSERT_TRUE(client.get_standard_feed("top_rated", 1, &whole));

    Body_Pacing pacing;
    pacing.piece_size = 700;
    pacing.pause = std::chrono::milliseconds(1);
    service.pace_responses("/feeds/api/standardfeeds/", pacing);
    Recording_Listener paced;
    ASSERT_TRUE(client.get_standard_feed("top_rated", 1, &paced));
    EXPECT_EQ(paced.calls(), whole.calls());
    EXPECT_EQ(describe(paced.entries()), describe(whole.entries()));
    EXPECT_GT(paced.entries().size(), 3u);
}

// The first entries reach the listener while the rest of the document has
// not been sent; the owner's stop flag then ends the stalled transfer.
TEST_F(Feed_Requests, EntriesArriveBeforeTheDocumentEndsAndStopEndsTransfer)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/feeds/api/videos", stall);
    YouTube_Client client;
    std::atomic<bool> stop{false};
    client.set_stop_flag(&stop);
    Recording_Listener listener;
    auto request = std::async(std::launch::async,
                              [&] { return client.search_videos("", 1, 3, &listener); });
    ASSERT_TRUE(listener.wait_for_calls(4)); // status, total, start, first entry
    Calls early = listener.calls();
    EXPECT_EQ(early[3].rfind("entry ", 0), 0u);
    for (const std::string& call : early)
        EXPECT_NE(call.rfind("finished", 0), 0u) << "the request has not ended";

    stop = true;
    ASSERT_EQ(request.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(request.get());
    Calls calls = listener.calls();
    EXPECT_EQ(calls.back(), "finished 1"); // a stopped request failed
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finished 1"), 1);
}

std::string fetch_body(const std::string& url)
{
    std::string body;
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION,
                     +[](char* data, size_t size, size_t count, void* out) {
                         static_cast<std::string*>(out)->append(data, size * count);
                         return size * count;
                     });
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return body;
}

TEST_F(Feed_Requests, DocumentCutInsideThirdEntryHandsOverTwo)
{
    std::string path = "/feeds/api/standardfeeds/most_recent?start-index=1&format=5&max-results=50";
    std::string body = fetch_body(address(path));
    size_t third = body.find("<entry");
    for (int i = 0; i < 2 && third != std::string::npos; ++i)
        third = body.find("<entry", third + 1);
    ASSERT_NE(third, std::string::npos);

    Body_Pacing cut;
    cut.cut_after_bytes = third + 60;
    service.pace_responses("/feeds/api/standardfeeds/", cut);
    YouTube_Client client;
    Recording_Listener listener;
    EXPECT_FALSE(client.get_standard_feed("most_recent", 1, &listener));
    Calls calls = listener.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "status Get Feed....");
    EXPECT_EQ(calls[3].rfind("entry ", 0), 0u);
    EXPECT_EQ(calls[4].rfind("entry ", 0), 0u);
    EXPECT_EQ(calls[5], "finished 1");
}

// A malformed document is read no further than its fault: the fault is
// reported once, the entries before it are handed over and the request
// succeeds, in both forms of result.
TEST_F(Feed_Requests, AMalformedFeedEndsAtItsFault)
{
    YouTube_Client client;
    Recording_Listener well_formed;
    ASSERT_TRUE(client.search_videos("", 1, 3, &well_formed));
    const Calls well_formed_calls = well_formed.calls();
    ASSERT_GE(well_formed_calls.size(), 6u);
    int well_formed_total = 0;
    std::vector<Video_Entry> well_formed_results;
    ASSERT_TRUE(client.search_videos("", 1, 3, well_formed_results, well_formed_total));

    // The page with a fault in its third entry, and far more than a block
    // of the page again behind it.
    const std::string page = fetch_body(address("/feeds/api/videos?vq=&start-index=1&format=5&max-results=50"));
    size_t third = page.find("<entry>");
    for (int i = 0; i < 2 && third != std::string::npos; ++i)
        third = page.find("<entry>", third + 1);
    ASSERT_NE(third, std::string::npos);
    std::string malformed = page.substr(0, third) + "<entry><id>broken</id><title>x</entry>";
    while (malformed.size() < 1024 * 1024)
        malformed += page.substr(third);
    service.serve_body("/feeds/api/videos", malformed, "application/atom+xml; charset=UTF-8");

    Recording_Listener listener;
    testing::internal::CaptureStdout();
    const bool succeeded = client.search_videos("", 1, 3, &listener);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(succeeded);
    Calls expected(well_formed_calls.begin(), well_formed_calls.begin() + 5); // status, total, start, two entries
    expected.push_back("finished 0");
    EXPECT_EQ(listener.calls(), expected);
    EXPECT_EQ(printed.rfind("mismatched tag at line ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed.substr(0, 500);

    std::vector<Video_Entry> results;
    int total = -7;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(client.search_videos("", 1, 3, results, total));
    const std::string printed_for_list = testing::internal::GetCapturedStdout();
    const std::vector<Video_Entry> first_two(well_formed_results.begin(), well_formed_results.begin() + 2);
    EXPECT_EQ(describe(results), describe(first_two));
    EXPECT_EQ(total, well_formed_total);
    EXPECT_EQ(printed_for_list, printed);
}

} // namespace

// A server that never ends its feed: the page keeps the entries it asked
// for, and the request ends as failed once the document passes its bound,
// for each kind of request and for both forms of result.
TEST_F(Feed_Requests, AFeedWithoutEndFailsAndKeepsOnlyAPage)
{
    service.serve_endless_feed("/feeds/api/");
    YouTube_Client client;
    for (Feed_Request::Kind kind : {SEARCH, STANDARD_FEED, UPLOADS}) {
        SCOPED_TRACE(kind);
        Recording_Listener listener;
        const std::string name = kind == STANDARD_FEED ? "top_rated" : "";
        EXPECT_FALSE(client.request_feed({kind, name, 1, 3}, &listener));
        EXPECT_EQ(listener.entries().size(), 50u);
        const Calls calls = listener.calls();
        EXPECT_EQ(calls.back(), "finished 1");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "finished 1"), 1);
    }
    std::vector<Video_Entry> results;
    int total = -7;
    EXPECT_FALSE(client.search_videos("", 1, 3, results, total));
    EXPECT_EQ(results.size(), 50u);
    EXPECT_EQ(total, -7);
}

TEST_F(Feed_Requests, APageOfMoreEntriesThanAskedForKeepsTheFirstOnes)
{
    YouTube_Client client;
    std::vector<Video_Entry> full_page;
    int total = 0;
    ASSERT_TRUE(client.search_videos("", 1, 3, full_page, total));
    ASSERT_EQ(full_page.size(), 50u);

    // The same document with its entries twice over, parsed as a request
    // parses it.
    const std::string page = fetch_body(address("/feeds/api/videos?vq=&start-index=1&format=5&max-results=50"));
    const size_t first = page.find("<entry>");
    const size_t end = page.rfind("</feed>");
    ASSERT_NE(first, std::string::npos);
    const std::string doubled = page.substr(0, end) + page.substr(first, end - first) + "</feed>";
    std::vector<Video_Entry> parsed;
    ASSERT_TRUE(client.begin_feed(nullptr, &parsed, 50));
    client.feed_xml(doubled.data(), doubled.size());
    client.end_feed();
    EXPECT_EQ(describe(parsed), describe(full_page));
}
