/*
 * Narrows the client's transfer to the updater's rules: https as the only protocol, and no
 * redirect followed.
 */
#include "app/updater/engine/update_transfer.h"

Curl_Easy open_update_transfer(const std::string& url, const std::atomic<bool>* stop)
{
    Curl_Easy transfer = open_transfer(url, stop, "https");
    if (CURL* handle = transfer.get()) {
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    }
    return transfer;
}
