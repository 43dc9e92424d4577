#include "client/youtube_client_thread.h"
#include "tests/client/recording_listener.h"
#include "tests/client/service_fixture.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

using Client_Thread = Service_Test;
using Clock = std::chrono::steady_clock;
using Calls = std::vector<std::string>;

TEST_F(Client_Thread, RunsRequestPostedAtOnce)
{
    Recording_Listener listener;
    YouTube_Client_Thread worker(&listener);
    ASSERT_TRUE(worker.request_standard_feed("most_popular", 1));
    ASSERT_TRUE(listener.wait_for_finished());
    std::vector<std::string> calls = listener.calls();
    // A request's calls open with a status line and close with finished 0 on success.
    EXPECT_EQ(calls.front(), "status Get Feed....");
    EXPECT_EQ(calls.back(), "finished 0");
    EXPECT_GT(listener.entries().size(), 0u);
    EXPECT_EQ(targets(), std::vector<std::string>{
                             "/feeds/api/standardfeeds/most_popular?start-index=1&format=5&max-results=50"});

    // Start 51 asks for the second page of 50, which shows in the uploads target below.
    ASSERT_TRUE(worker.request_user_videos(listener.entries()[0].author_name, 51));
    ASSERT_TRUE(listener.wait_for_finished(2));
    ASSERT_TRUE(worker.request_search("x y", 1, ORDER_RATING));
    ASSERT_TRUE(listener.wait_for_finished(3));
    // Request numbers count postings from 1, so three postings end at 3.
    EXPECT_EQ(worker.last_request_number(), 3u);
    std::vector<std::string> seen = targets();
    ASSERT_EQ(seen.size(), 3u);
    const std::string uploads_end = "/uploads?start-index=51&max-results=50";
    ASSERT_GE(seen[1].size(), uploads_end.size());
    EXPECT_EQ(seen[1].substr(seen[1].size() - uploads_end.size()), uploads_end);
    // The space in the query is sent as %20, and ORDER_RATING becomes orderby=rating.
    EXPECT_EQ(seen[2], "/feeds/api/videos?vq=x%20y&start-index=1&orderby=rating&format=5&max-results=50");
}

// Notes, on note_number(), the number of the request being run. `worker`
// is set before the first posting.
struct Numbered_Listener : Recording_Listener {
    std::vector<unsigned> finished_numbers() const
    {
        std::lock_guard<std::mutex> lock(numbers_mutex);
        return numbers;
    }
    // Called from finished_hook on the worker thread, where running_request_number still gives the
    // number of the request that is finishing.
    void note_number()
    {
        std::lock_guard<std::mutex> lock(numbers_mutex);
        numbers.push_back(worker->running_request_number());
    }
    const YouTube_Client_Thread* worker = nullptr;
    mutable std::mutex numbers_mutex;
    std::vector<unsigned> numbers;
};

// A worker whose first request, a search, stalls at the service.
class Stalled_Search : public Service_Test {
protected:
    void SetUp() override
    {
        Service_Test::SetUp();
        Body_Pacing stall;
        stall.stall_after_first_piece = true;
        // The search path sends its first piece of body and then stalls, so the first search stays
        // mid-transfer until it is stopped.
        service.pace_responses("/feeds/api/videos", stall);
        worker = std::make_unique<YouTube_Client_Thread>(&listener);
        // Set before any posting, because note_number reads it on the worker thread.
        listener.worker = worker.get();
    }
    void TearDown() override
    {
        // The worker goes before the service, so the stalled transfer is ended while the service
        // still exists.
        worker.reset();
        Service_Test::TearDown();
    }

    void start_search()
    {
        ASSERT_TRUE(worker->request_search("", 1, 3));
        ASSERT_TRUE(listener.wait_for_calls(4)); // the search is under way
    }

    Numbered_Listener listener;
    std::unique_ptr<YouTube_Client_Thread> worker;
};

TEST_F(Stalled_Search, ANewPostingStopsTheRunningRequestAndRunsInstead)
{
    listener.finished_hook = [&] { listener.note_number(); };
    start_search();

    // Without the stop the search would wait for the transfer's time limit.
    ASSERT_TRUE(worker->request_standard_feed("top_rated", 51));
    ASSERT_TRUE(listener.wait_for_finished(2, std::chrono::seconds(40)));
    Calls calls = listener.calls();
    const auto search_end = std::find(calls.begin(), calls.end(), "finished 1");
    // The stopped search reports finished 1, and the next call is the new request's status line.
    ASSERT_NE(search_end, calls.end()) << "the stopped search ends as failed";
    ASSERT_NE(search_end + 1, calls.end());
    EXPECT_EQ(*(search_end + 1), "status Get Feed....");
    EXPECT_EQ(calls.back(), "finished 0");
    // The finished calls come from request 1, the stopped search, and then request 2.
    EXPECT_EQ(listener.finished_numbers(), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/feeds/api/videos?vq=&start-index=1&format=5&max-results=50",
                             "/feeds/api/standardfeeds/top_rated?start-index=51&format=5&max-results=50"}));
}

TEST_F(Stalled_Search, APendingRequestIsReplacedUnrun)
{
    // The stopped search's end waits until both later postings are made,
    // so that the first of them is still pending when the second comes.
    std::mutex mutex;
    std::condition_variable changed;
    bool both_posted = false;
    // The hook blocks the worker inside the stopped search's finished call until both postings are
    // in, so the first posting is still waiting when the second replaces it.
    listener.finished_hook = [&] {
        listener.note_number();
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return both_posted; });
    };
    start_search();
    ASSERT_TRUE(worker->request_user_videos("never-run", 1));
    ASSERT_TRUE(worker->request_standard_feed("most_viewed", 1));
    {
        std::lock_guard<std::mutex> lock(mutex);
        both_posted = true;
    }
    changed.notify_all();

    ASSERT_TRUE(listener.wait_for_finished(2, std::chrono::seconds(40)));
    // Numbers 1 and then 3: request 2 was replaced before it ran and never reported finished.
    EXPECT_EQ(listener.finished_numbers(), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(worker->last_request_number(), 3u);
    // Only two targets reach the service; the never-run user feed is absent.
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/feeds/api/videos?vq=&start-index=1&format=5&max-results=50",
                             "/feeds/api/standardfeeds/most_viewed?start-index=1&format=5&max-results=50"}));
}

TEST_F(Client_Thread, APostingFromTheListenerRunsNext)
{
    Recording_Listener listener;
    YouTube_Client_Thread worker(&listener);
    std::vector<bool> accepted;
    // The hook runs inside the first request's finished call. A posting made there must be
    // accepted and run next, without stopping anything.
    listener.finished_hook = [&] {
        if (accepted.empty())
            accepted.push_back(worker.request_standard_feed("top_rated", 1));
    };
    ASSERT_TRUE(worker.request_search("", 1, 3));
    ASSERT_TRUE(listener.wait_for_finished(2));
    // Cleared so that the later finished call does not post again.
    listener.finished_hook = nullptr;
    EXPECT_EQ(accepted, std::vector<bool>{true});
    Calls calls = listener.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finished 0"), 2) << "neither was stopped";
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/feeds/api/videos?vq=&start-index=1&format=5&max-results=50",
                             "/feeds/api/standardfeeds/top_rated?start-index=1&format=5&max-results=50"}));
}

TEST_F(Client_Thread, DestroyingIdleWorkerRunsNothing)
{
    Recording_Listener listener;
    {
        YouTube_Client_Thread worker(&listener);
    }
    EXPECT_TRUE(listener.calls().empty());
    // A worker destroyed before any posting sends no request and calls no listener.
    EXPECT_TRUE(service.requests().empty());
}

// A feed host that sends the start of a document and then falls silent
// until it is destroyed: nothing reaches the client to wake it up.
class Silent_Feed_Host {
public:
    Silent_Feed_Host()
    {
        server.Get("/feeds/api/standardfeeds/top_rated", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                100000, "application/atom+xml", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    // The first call writes an XML start whose second entry is cut off mid-id.
                    // Later calls block until release and then return false, which ends the
                    // response.
                    if (offset == 0) {
                        static const char start[] =
                            "<?xml version='1.0'?><feed><entry><id>first</id></entry><entry><id>";
                        sink.write(start, sizeof start - 1);
                        return true;
                    }
                    std::unique_lock<std::mutex> lock(mutex);
                    released.wait(lock, [this] { return release; });
                    return false;
                });
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    // Releasing first lets the blocked provider return, so stop can finish and the listening
    // thread can be joined.
    ~Silent_Feed_Host()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(port); }

private:
    httplib::Server server;
    int port = -1;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

TEST(Client_Thread_Stop, DestroyingWorkerEndsStalledRequest)
{
    Silent_Feed_Host silent;
    Client_Settings settings;
    settings.FEED_HOST = silent.host();
    set_client_settings(settings);
    Recording_Listener listener;
    auto worker = std::make_unique<YouTube_Client_Thread>(&listener);
    ASSERT_TRUE(worker->request_standard_feed("top_rated", 1));
    // Two calls, status then the first entry, show that the partial body has been read and the
    // client is now waiting on silence.
    ASSERT_TRUE(listener.wait_for_calls(2)); // status, first entry: the transfer is under way

    auto start = Clock::now();
    worker.reset();
    // The host never sends more, so only the worker's own stop can end the transfer this quickly.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)); // the host never answers
    set_client_settings(Client_Settings());
    // The one complete entry is still delivered before the stopped request finishes with code 1.
    EXPECT_EQ(listener.calls(), (std::vector<std::string>{"status Get Feed....", "entry first",
                                                          "finished 1"}));
}

TEST_F(Client_Thread, LoginRunsOnTheWorker)
{
    Recording_Listener listener;
    YouTube_Client_Thread worker(&listener);
    ASSERT_TRUE(worker.request_login(Stand_In_Service::account_email, Stand_In_Service::account_password));
    // The login tells no listener; once the service has it, the next
    // posting may take its place.
    ASSERT_TRUE(wait_until([&] { return !service.requests().empty(); }));
    ASSERT_TRUE(worker.request_standard_feed("top_rated", 1));
    ASSERT_TRUE(listener.wait_for_finished());
    std::vector<Logged_Request> seen = service.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/accounts/ClientLogin");
    // The + in the password arrives percent-encoded in the login body.
    EXPECT_NE(seen[0].body.find("Passwd=s3cret%2Bpass&"), std::string::npos);
    // The login made no listener calls, so the feed's status line comes first.
    EXPECT_EQ(listener.calls().front(), "status Get Feed....");
}

} // namespace
