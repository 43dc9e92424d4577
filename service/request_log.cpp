/*
 * Keeps every logged request under a mutex. all returns a copy, so tests can read the log while
 * workers keep adding to it.
 */
#include "service/request_log.h"

void Request_Log::add(const Logged_Request& request)
{
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(request);
}

std::vector<Logged_Request> Request_Log::all() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

void Request_Log::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    requests.clear();
}
