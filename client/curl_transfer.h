#pragma once
// What every transfer of the client shares: an easy handle that is always
// released, can be stopped by its owner and cannot hang or wander.

#include <atomic>
#include <curl/curl.h>
#include <memory>
#include <string>

struct Curl_Easy_Cleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Curl_Easy = std::unique_ptr<CURL, Curl_Easy_Cleanup>;

// A handle for `url`: redirects followed (at most 10, only to
// `redirect_protocols`), http and https only, certificates verified (the
// settings' CA_FILE trusted as well as the system's), no
// signals, 30 s to connect, ended after 60 s below 1 byte/s, and ended at
// its next progress report once `*stop` (when given) turns true. Null when
// no handle can be had.
Curl_Easy open_transfer(const std::string& url, const std::atomic<bool>* stop,
                        const char* redirect_protocols = "http,https");

// True once the server has answered with a 2xx status (so far: inside a
// write callback, the status of the answer being received).
bool answer_is_success(CURL* handle);

// True when the transfer ended with result 0 and a 2xx answer.
bool transfer_succeeded(CURL* handle, CURLcode result);
