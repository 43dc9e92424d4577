#include "client/curl_transfer.h"
#include "client/feed_addresses.h"
#include "client/youtube_client.h"

namespace {

const char* const SEARCH_STATUS = "Search....";
const char* const FEED_STATUS = "Get Feed....";

// The result-list forms report the feed's total only for a request that succeeded.
bool keep_total(bool succeeded, int feed_total, int& total)
{
    if (succeeded)
        total = feed_total;
    return succeeded;
}

} // namespace

bool YouTube_Client::run_feed_request(const std::string& address, const char* status,
                                      YouTube_Client_Event* request_listener,
                                      std::vector<Video_Entry>* request_results)
{
    if (request_listener)
        request_listener->on_status(status);
    bool succeeded = false;
    document_bytes = 0;
    if (begin_feed(request_listener, request_results, FEED_PAGE_SIZE)) {
        Curl_Easy transfer = open_transfer(address, stop_flag);
        if (CURL* handle = transfer.get()) {
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            // An error answer is not a feed: its body is never parsed.
            curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_curl_write);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
            const CURLcode result =
                stop_flag ? running_transfer.run(handle, *stop_flag) : curl_easy_perform(handle);
            succeeded = transfer_succeeded(handle, result);
        }
        end_feed();
    }
    if (listener)
        listener->on_finished(succeeded ? REQUEST_SUCCEEDED : REQUEST_FAILED);
    listener = nullptr;
    return succeeded;
}

size_t YouTube_Client::on_curl_write(char* block, size_t size, size_t count, void* client_pointer)
{
    YouTube_Client& client = *static_cast<YouTube_Client*>(client_pointer);
    const size_t length = size * count;
    // A document without end must not grow the page or hold the worker:
    // taking less than was given ends the transfer as failed.
    if (length > FEED_DOCUMENT_MAX - client.document_bytes)
        return 0;
    client.document_bytes += length;
    return client.feed_xml(block, length);
}

bool YouTube_Client::search_videos(const std::string& query, int start_index, int order,
                                   YouTube_Client_Event* request_listener,
                                   std::vector<Video_Entry>* request_results)
{
    return run_feed_request(search_videos_address(query, start_index, order), SEARCH_STATUS,
                            request_listener, request_results);
}

bool YouTube_Client::search_videos(const std::string& query, int start_index, int order,
                                   YouTube_Client_Event* request_listener)
{
    return search_videos(query, start_index, order, request_listener, nullptr);
}

bool YouTube_Client::search_videos(const std::string& query, int start_index, int order,
                                   std::vector<Video_Entry>& request_results, int& total)
{
    bool succeeded = search_videos(query, start_index, order, nullptr, &request_results);
    return keep_total(succeeded, total_results, total);
}

bool YouTube_Client::get_standard_feed(const std::string& feed_id, int start_index,
                                       YouTube_Client_Event* request_listener,
                                       std::vector<Video_Entry>* request_results)
{
    return run_feed_request(standard_feed_address(feed_id, start_index), FEED_STATUS,
                            request_listener, request_results);
}

bool YouTube_Client::get_standard_feed(const std::string& feed_id, int start_index,
                                       YouTube_Client_Event* request_listener)
{
    return get_standard_feed(feed_id, start_index, request_listener, nullptr);
}

bool YouTube_Client::get_standard_feed(const std::string& feed_id, int start_index,
                                       std::vector<Video_Entry>& request_results, int& total)
{
    bool succeeded = get_standard_feed(feed_id, start_index, nullptr, &request_results);
    return keep_total(succeeded, total_results, total);
}

bool YouTube_Client::get_user_videos(const std::string& user, int start_index,
                                     YouTube_Client_Event* request_listener,
                                     std::vector<Video_Entry>* request_results)
{
    return run_feed_request(user_videos_address(user, start_index), FEED_STATUS,
                            request_listener, request_results);
}

bool YouTube_Client::get_user_videos(const std::string& user, int start_index,
                                     YouTube_Client_Event* request_listener)
{
    return get_user_videos(user, start_index, request_listener, nullptr);
}

bool YouTube_Client::get_user_videos(const std::string& user, int start_index,
                                     std::vector<Video_Entry>& request_results, int& total)
{
    bool succeeded = get_user_videos(user, start_index, nullptr, &request_results);
    return keep_total(succeeded, total_results, total);
}
