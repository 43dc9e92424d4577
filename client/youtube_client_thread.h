#pragma once
// Runs the client's feed requests on a thread of its own, one at a time.
// A request posted while another is pending or running takes its place:
// the pending one is dropped, the running one is stopped, and the new one
// runs next. The listener is called on that thread.

#include "client/youtube_client.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class YouTube_Client_Thread {
public:
    // `listener` must outlive the worker.
    explicit YouTube_Client_Thread(YouTube_Client_Event* listener);
    // Ends a running request through its transfer's stop check, then joins.
    virtual ~YouTube_Client_Thread();
    YouTube_Client_Thread(const YouTube_Client_Thread&) = delete;
    YouTube_Client_Thread& operator=(const YouTube_Client_Thread&) = delete;

    // True when accepted, which is always but once the worker is being
    // destroyed. An accepted request replaces a pending one and stops a
    // running one, whose listener still hears it end (as failed, unless it
    // had already succeeded).
    bool request_feed(const Feed_Request& request);
    bool request_login(const std::string& email, const std::string& password);

    // Feed requests by their kind.
    bool request_search(const std::string& query, int start_index, int order)
    {
        return request_feed({Feed_Request::SEARCH, query, start_index, order});
    }
    bool request_standard_feed(const std::string& feed_id, int start_index)
    {
        return request_feed({Feed_Request::STANDARD_FEED, feed_id, start_index});
    }
    bool request_user_videos(const std::string& user, int start_index)
    {
        return request_feed({Feed_Request::USER_VIDEOS, user, start_index});
    }

    // Accepted requests are numbered 1, 2, ... in the order they were
    // posted. The number of the last one accepted.
    unsigned last_request_number() const;
    // The number of the request being run; for the listener, which hears
    // requests whose place a later one took, too.
    unsigned running_request_number() const;

    // Needs no network and runs on the caller's thread.
    void get_standard_feeds(std::vector<Standard_Feed>& feeds);

private:
    enum Request_Kind { REQUEST_NONE, REQUEST_FEED, REQUEST_LOGIN };

    // One posting and its arguments.
    struct Request {
        Request_Kind kind = REQUEST_NONE;
        unsigned number = 0;
        Feed_Request feed;
        std::string login_user;
        std::string login_password;
        // A password is kept no longer than its request.
        void forget();
    };

    // Under the mutex: stores the request in the pending place.
    template <typename Store>
    bool post(Request_Kind kind, Store store);
    void thread_main();
    void run(const Request& request);

    std::unique_ptr<YouTube_Client> client;
    mutable std::mutex mutex;
    std::condition_variable cond;
    YouTube_Client_Event* listener;
    Request pending;       // kind REQUEST_NONE: nothing pending
    bool busy = false;     // a request is running
    unsigned posted = 0;   // the number of the last accepted request
    unsigned running = 0;  // the number of the request running or last run
    bool stopping = false; // set once, by the destructor
    // The client's stop flag: set to end the running request, cleared when
    // the next one starts. Read by the transfer without the mutex.
    std::atomic<bool> abort_running{false};
    std::thread thread;
};
