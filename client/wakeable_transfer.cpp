/*
 * Runs one easy handle inside a private multi handle, so that wake() on another thread can cut
 * short the poll; the mutex guards only the pointer that run publishes before its loop and
 * withdraws before cleanup.
 */
#include "client/wakeable_transfer.h"

namespace {

// The longest a run sleeps without looking at its stop flag, should a wake
// come between its look and its wait.
constexpr int poll_ms = 1000;

} // namespace

CURLcode Wakeable_Transfer::run(CURL* handle, const std::atomic<bool>& stop)
{
    CURLM* transfers = curl_multi_init();
    if (!transfers)
        return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(transfers, handle) != CURLM_OK) {
        curl_multi_cleanup(transfers);
        return CURLE_ABORTED_BY_CALLBACK;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        running = transfers;
    }

    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    // Stop is checked before each step; a wake ends the poll early and brings control back here.
    while (!stop) {
        int active = 0;
        if (curl_multi_perform(transfers, &active) != CURLM_OK)
            break;
        if (active == 0) {
            int left = 0;
            // Only a CURLMSG_DONE message sets the result; without one it stays
            // CURLE_ABORTED_BY_CALLBACK.
            while (CURLMsg* message = curl_multi_info_read(transfers, &left))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            break;
        }
        if (curl_multi_poll(transfers, nullptr, 0, poll_ms, nullptr) != CURLM_OK)
            break;
    }

    {
        // Withdrawn under the mutex before cleanup, so wake() never reaches a freed multi handle.
        std::lock_guard<std::mutex> lock(mutex);
        running = nullptr;
    }
    curl_multi_remove_handle(transfers, handle);
    curl_multi_cleanup(transfers);
    return result;
}

void Wakeable_Transfer::wake()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (running)
        curl_multi_wakeup(running);
}
