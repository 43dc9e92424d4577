#pragma once
// One HTTP transfer through libcurl, for the service tests.

#include <curl/curl.h>
#include <functional>
#include <string>
#include <vector>

struct Fetch_Options {
    std::string proxy; // "http://host:port"; empty: none
    bool follow_redirects = false;
    bool post = false;
    std::string post_body;
    std::vector<std::string> headers;
    std::string ca_file; // certificates trusted for https; empty: the system's
    // After each received block, with the bytes received so far.
    std::function<void(size_t received)> on_data;
};

struct Fetch_Result {
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    std::string body;
    std::string effective_url;
    std::string content_type;
    curl_off_t content_length = -1; // as announced; -1 when none
    long redirects = 0;
};

Fetch_Result fetch(const std::string& url, const Fetch_Options& options = {});
