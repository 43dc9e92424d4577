#include "client/youtube_client_thread.h"

#include <cstring>

YouTube_Client_Thread::YouTube_Client_Thread(YouTube_Client_Event* listener)
    : client(new YouTube_Client), listener(listener)
{
    client->set_stop_flag(&stopping);
    thread = std::thread(&YouTube_Client_Thread::thread_main, this);
}

YouTube_Client_Thread::~YouTube_Client_Thread()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    cond.notify_all();
    thread.join();
}

template <typename Store>
bool YouTube_Client_Thread::post(Request_Kind kind, Store store)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (request != REQUEST_IDLE || stopping)
            return false;
        store();
        request = kind;
    }
    cond.notify_all();
    return true;
}

bool YouTube_Client_Thread::request_search(const std::string& text, int index, int code)
{
    return post(REQUEST_SEARCH, [&] {
        query = text;
        start_index = index;
        order = code;
    });
}

bool YouTube_Client_Thread::request_standard_feed(const std::string& id, int index)
{
    return post(REQUEST_STANDARD_FEED, [&] {
        feed_id = id;
        start_index = index;
    });
}

bool YouTube_Client_Thread::request_user_videos(const std::string& name, int index)
{
    return post(REQUEST_USER_VIDEOS, [&] {
        user = name;
        start_index = index;
    });
}

bool YouTube_Client_Thread::request_login(const std::string& email, const std::string& password)
{
    return post(REQUEST_LOGIN, [&] {
        login_user = email;
        login_password = password;
    });
}

void YouTube_Client_Thread::get_standard_feeds(std::vector<Standard_Feed>& feeds)
{
    YouTube_Client::get_standard_feeds(feeds);
}

void YouTube_Client_Thread::thread_main()
{
    for (;;) {
        Request_Kind kind;
        {
            std::unique_lock<std::mutex> lock(mutex);
            cond.wait(lock, [this] { return stopping || request != REQUEST_IDLE; });
            if (stopping)
                return;
            kind = static_cast<Request_Kind>(request);
            request = REQUEST_BUSY;
        }
        // The arguments stay untouched meanwhile: every posting is refused
        // until the request has ended.
        run(kind);
        std::lock_guard<std::mutex> lock(mutex);
        request = REQUEST_IDLE;
    }
}

void YouTube_Client_Thread::run(Request_Kind kind)
{
    switch (kind) {
    case REQUEST_SEARCH:
        run_search();
        break;
    case REQUEST_STANDARD_FEED:
        run_standard_feed();
        break;
    case REQUEST_USER_VIDEOS:
        run_user_videos();
        break;
    case REQUEST_LOGIN:
        run_login();
        break;
    default:
        break;
    }
}

void YouTube_Client_Thread::run_search()
{
    client->search_videos(query, start_index, order, listener);
}

void YouTube_Client_Thread::run_standard_feed()
{
    client->get_standard_feed(feed_id, start_index, listener);
}

void YouTube_Client_Thread::run_user_videos()
{
    client->get_user_videos(user, start_index, listener);
}

void YouTube_Client_Thread::run_login()
{
    client->login(login_user, login_password);
    // The password is needed no longer than the request.
    explicit_bzero(login_password.data(), login_password.size());
    login_password.clear();
}
