/*
 * One worker thread and a single pending slot shared under the mutex: post fills the slot and,
 * when a request is running, raises abort_running and wakes the client; thread_main copies the
 * slot out, empties it and runs the copy outside the lock. Numbers come from posted, and passwords
 * are wiped from the slot and from each copy.
 */
#include "client/youtube_client_thread.h"

#include <cstring>

YouTube_Client_Thread::YouTube_Client_Thread(YouTube_Client_Event* listener)
    : client(new YouTube_Client), listener(listener)
{
    client->set_stop_flag(&abort_running);
    thread = std::thread(&YouTube_Client_Thread::thread_main, this);
}

YouTube_Client_Thread::~YouTube_Client_Thread()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set together under the lock: the worker either sees stopping before its next wait or has
        // its transfer ended.
        stopping = true;
        abort_running = true;
        pending.forget();
    }
    cond.notify_all();
    // After the notify, so a transfer blocked in its poll looks at abort_running now.
    client->wake();
    thread.join();
}

void YouTube_Client_Thread::Request::forget()
{
    explicit_bzero(login_password.data(), login_password.size());
    login_password.clear();
}

template <typename Store>
bool YouTube_Client_Thread::post(Request_Kind kind, Store store)
{
    bool stop_running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return false;
        // Wiped before the slot is overwritten, so a replaced login leaves no password behind.
        pending.forget();
        pending = Request();
        store(pending);
        pending.kind = kind;
        pending.number = ++posted;
        // Only a running request is stopped; an idle worker clears abort_running itself when it
        // takes this one.
        stop_running = busy;
        if (stop_running)
            abort_running = true;
    }
    cond.notify_all();
    if (stop_running)
        client->wake();
    return true;
}

bool YouTube_Client_Thread::request_feed(const Feed_Request& feed)
{
    return post(REQUEST_FEED, [&](Request& request) { request.feed = feed; });
}

bool YouTube_Client_Thread::request_login(const std::string& email, const std::string& password)
{
    return post(REQUEST_LOGIN, [&](Request& request) {
        request.login_user = email;
        request.login_password = password;
    });
}

unsigned YouTube_Client_Thread::last_request_number() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return posted;
}

unsigned YouTube_Client_Thread::running_request_number() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return running;
}

void YouTube_Client_Thread::get_standard_feeds(std::vector<Standard_Feed>& feeds)
{
    YouTube_Client::get_standard_feeds(feeds);
}

void YouTube_Client_Thread::thread_main()
{
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex);
            busy = false;
            cond.wait(lock, [this] { return stopping || pending.kind != REQUEST_NONE; });
            if (stopping)
                return;
            // The worker runs its own copy: a posting meanwhile changes
            // only the pending place.
            request = pending;
            pending.forget();
            pending = Request();
            running = request.number;
            busy = true;
            // Cleared under the lock, so a stop meant for the previous request cannot end this
            // one; a later post sets it again.
            abort_running = false;
        }
        run(request);
        request.forget();
    }
}

void YouTube_Client_Thread::run(const Request& request)
{
    // The outcome reaches the listener through on_finished.
    switch (request.kind) {
    case REQUEST_FEED:
        client->request_feed(request.feed, listener);
        break;
    case REQUEST_LOGIN:
        client->login(request.login_user, request.login_password);
        break;
    default:
        break;
    }
}
