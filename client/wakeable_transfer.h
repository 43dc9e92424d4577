#pragma once
// One transfer run on its owner's thread in a way another thread can end
// at once, however long the server keeps silent: the easy handle goes
// through a multi handle whose wait a stop wakes.

#include <atomic>
#include <curl/curl.h>
#include <mutex>

class Wakeable_Transfer {
public:
    // Runs `handle` until it ends or `stop` turns true (seen at the latest
    // when wake() is called). The transfer's result; CURLE_ABORTED_BY_CALLBACK
    // when stopped or when the multi handle failed.
    CURLcode run(CURL* handle, const std::atomic<bool>& stop);

    // From any thread: makes a run() in progress look at its stop flag now.
    void wake();

private:
    std::mutex mutex;
    CURLM* running = nullptr; // the multi handle of the run in progress
};
