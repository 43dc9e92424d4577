#include "client/curl_body_writer.h"
#include "client/curl_transfer.h"
#include "client/feed_addresses.h"
#include "client/youtube_client.h"

namespace {

// What sets the kinds of feed request apart: their address and the
// status text their listener hears first.
struct Feed_Kind {
    std::string (*address)(const Feed_Request&);
    const char* status;
};

const Feed_Kind& feed_kind(Feed_Request::Kind kind)
{
    static const Feed_Kind kinds[] = {
        /* SEARCH */ {search_videos_address, "Search...."},
        /* STANDARD_FEED */ {standard_feed_address, "Get Feed...."},
        /* USER_VIDEOS */ {user_videos_address, "Get Feed...."},
    };
    static_assert(sizeof kinds / sizeof kinds[0] == Feed_Request::USER_VIDEOS + 1,
                  "one entry for each kind");
    return kinds[kind];
}

} // namespace

bool YouTube_Client::request_feed(const Feed_Request& request,
                                  YouTube_Client_Event* request_listener)
{
    return run_feed_request(request, request_listener, nullptr);
}

bool YouTube_Client::request_feed(const Feed_Request& request, std::vector<Video_Entry>& found,
                                  int& total)
{
    const bool succeeded = run_feed_request(request, nullptr, &found);
    // The total is reported only for a request that succeeded.
    if (succeeded)
        total = total_results;
    return succeeded;
}

bool YouTube_Client::run_feed_request(const Feed_Request& request,
                                      YouTube_Client_Event* request_listener,
                                      std::vector<Video_Entry>* request_results)
{
    const Feed_Kind& kind = feed_kind(request.kind);
    if (request_listener)
        request_listener->on_status(kind.status);
    bool succeeded = false;
    if (begin_feed(request_listener, request_results, FEED_PAGE_SIZE)) {
        Curl_Easy transfer = open_transfer(kind.address(request), stop_flag);
        if (CURL* handle = transfer.get()) {
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            // An error answer is not a feed: its body is never parsed.
            curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
            // A document that has met a fault is read no further: the
            // parser would only report it again for every later block.
            Curl_Body_Writer document([this](const char* block, size_t length) {
                feed_xml(block, length);
                return !feed_is_broken();
            });
            // A document without end must not grow the page or hold the
            // worker: past its bound the transfer ends as failed.
            document.attach(handle, stop_flag, static_cast<int64_t>(FEED_DOCUMENT_MAX));
            const CURLcode result = perform(handle);
            // Only a 2xx answer reaches the parser: a request ended at its
            // document's fault succeeds with the entries before the fault.
            succeeded = document.write_failed() ? answer_is_success(handle)
                                                : transfer_succeeded(handle, result);
        }
        end_feed();
    }
    if (listener)
        listener->on_finished(succeeded ? REQUEST_SUCCEEDED : REQUEST_FAILED);
    listener = nullptr;
    return succeeded;
}
