#pragma once
// The transfers of the updater. What they fetch decides what program may
// run, so they speak https only, with the peer's certificate and name
// verified, and follow no redirect.

#include "client/curl_transfer.h"

// A handle for `url` with the client's limits and stop flag and the
// updater's rules above; null when none can be had.
Curl_Easy open_update_transfer(const std::string& url, const std::atomic<bool>* stop);
