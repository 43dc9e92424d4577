/*
 * Runs one libcurl transfer and gathers its answer into a Fetch_Result. fetch sets the options
 * from Fetch_Options and hands the write callback a Transfer that holds both the result and the
 * options. It then performs the transfer and reads the status, final address, type, announced
 * length and redirect count. Last, it frees the handle and the header list.
 */
#include "tests/service/http_fetch.h"

namespace {

struct Transfer {
    Fetch_Result* result;
    const Fetch_Options* options;
};

size_t on_write(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    // Each block libcurl delivers is appended to the body, and on_data sees the running total:
    // blocks of 100 and 40 bytes report 100, then 140.
    transfer->result->body.append(data, size * count);
    if (transfer->options->on_data)
        transfer->options->on_data(transfer->result->body.size());
    // Returning the full byte count tells libcurl the block was taken; any other count makes it
    // abort the transfer.
    return size * count;
}

} // namespace

Fetch_Result fetch(const std::string& url, const Fetch_Options& options)
{
    Fetch_Result result;
    CURL* curl = curl_easy_init();
    if (!curl)
        return result;
    Transfer transfer{&result, &options};
    curl_slist* headers = nullptr;
    for (const std::string& header : options.headers)
        headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.c_str());
    // An empty proxy string turns proxies off and "*" exempts every host, so proxy settings from
    // the environment are ignored. With a proxy set, the empty list exempts no host, loopback
    // included.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, options.proxy.empty() ? "*" : "");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.follow_redirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!options.ca_file.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
    // A bound for a broken service, not a speed check.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    if (options.post) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.post_body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(options.post_body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* text = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &text) == CURLE_OK && text)
        result.effective_url = text;
    text = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &text) == CURLE_OK && text)
        result.content_type = text;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &result.content_length);
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &result.redirects);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return result;
}
