/*
 * Builds every easy handle from one set of options and reads a handle's status for success. The
 * stop flag reaches curl as progress data, so a stopped transfer ends at its next progress report
 * rather than at once.
 */
#include "client/curl_transfer.h"

#include "client/client_settings.h"

namespace {

int on_transfer_progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl abort the transfer.
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

} // namespace

Curl_Easy open_transfer(const std::string& url, const std::atomic<bool>* stop,
                        const char* redirect_protocols)
{
    Curl_Easy transfer(curl_easy_init());
    CURL* handle = transfer.get();
    if (!handle)
        return transfer;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // Redirects may use only `redirect_protocols`; the login passes "https" alone.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& certificates = client_settings().CA_FILE;
    if (!certificates.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificates.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option: a transfer that stays below 1 byte per second for 60 seconds
    // ends as timed out.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    if (stop) {
        // An aborted transfer must not wait for a name lookup to end.
        curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_transfer_progress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
        // Progress reports, and with them the stop check, are off in curl by default.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    return transfer;
}

bool answer_is_success(CURL* handle)
{
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

bool transfer_succeeded(CURL* handle, CURLcode result)
{
    return result == CURLE_OK && answer_is_success(handle);
}
