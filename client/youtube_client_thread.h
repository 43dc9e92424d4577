#pragma once
// Runs the client's feed requests on a thread of its own, one at a time:
// a request posted while another is pending or running is refused. The
// listener is called on that thread.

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

    // True when accepted; false, with nothing stored, while busy.
    bool request_search(const std::string& query, int start_index, int order);
    bool request_standard_feed(const std::string& feed_id, int start_index);
    bool request_user_videos(const std::string& user, int start_index);
    bool request_login(const std::string& email, const std::string& password);

    // Needs no network and runs on the caller's thread.
    void get_standard_feeds(std::vector<Standard_Feed>& feeds);

private:
    enum Request_Kind {
        REQUEST_IDLE = 0,
        REQUEST_BUSY = 1,
        REQUEST_SEARCH = 2,
        REQUEST_STANDARD_FEED = 3,
        REQUEST_USER_VIDEOS = 4,
        REQUEST_LOGIN = 5,
    };

    // Under the mutex: stores nothing and refuses unless idle.
    template <typename Store>
    bool post(Request_Kind kind, Store store);
    void thread_main();
    void run(Request_Kind kind);
    void run_search();
    void run_standard_feed();
    void run_user_videos();
    void run_login();

    std::unique_ptr<YouTube_Client> client;
    std::mutex mutex;
    std::condition_variable cond;
    int request = REQUEST_IDLE;
    YouTube_Client_Event* listener;
    std::string login_user;
    std::string login_password;
    int order = 0;
    int start_index = 0;
    std::string query;
    std::string feed_id;
    std::string user;
    // Set once, by the destructor; read by the transfer without the mutex.
    std::atomic<bool> stopping{false};
    std::thread thread;
};
