#pragma once
// client: the video service's client. Feed requests and their parser, the
// stream address of a video page, the login, the one-request worker, the
// lookup of a video by id and which addresses are the service's.
//
// The client of the video service: feed requests parsed as they arrive,
// stream address resolution and the account login. One request at a time,
// on the thread that calls it. Its methods by file:
//   feed_requests.cpp   searches, standard feeds and uploads (the requests)
//   feed_parser.cpp     the feed parser: begin_feed, feed_xml, end_feed
//   parse_time.cpp      parse_time
//   stream_address.cpp  get_video_url, resolve_video_page
//   account_login.cpp   login
//   youtube_client.cpp  construction, the standard feed list, query escaping,
//                       running a transfer

#include "client/feed_addresses.h"
#include "client/video_entry.h"
#include "client/wakeable_transfer.h"
#include "client/youtube_client_event.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expat.h>
#include <string>
#include <vector>

class YouTube_Client {
public:
    YouTube_Client();
    virtual ~YouTube_Client();
    YouTube_Client(const YouTube_Client&) = delete;
    YouTube_Client& operator=(const YouTube_Client&) = delete;

    // The owner's stop flag (null: none). A running transfer ends soon
    // after it turns true; set it before the first request.
    void set_stop_flag(const std::atomic<bool>* flag) { stop_flag = flag; }
    // From any thread, after setting the stop flag: a running transfer (a
    // feed request or a page resolution) looks at the flag now instead of
    // at its next progress report.
    void wake() { running_transfer.wake(); }

    // Feed requests, blocking until the transfer and the parse have ended.
    // True when the transfer succeeded with a 2xx answer; a malformed
    // document ends it at its fault, as a success. A listener gets
    // on_status first and on_finished last, whatever happens. The form with
    // a result list appends copies of the entries and, on success only,
    // stores the feed's total in `total`.
    bool request_feed(const Feed_Request& request, YouTube_Client_Event* listener);
    bool request_feed(const Feed_Request& request, std::vector<Video_Entry>& results, int& total);

    // The same requests by their kind.
    bool search_videos(const std::string& query, int start_index, int order,
                       YouTube_Client_Event* listener)
    {
        return request_feed({Feed_Request::SEARCH, query, start_index, order}, listener);
    }
    bool search_videos(const std::string& query, int start_index, int order,
                       std::vector<Video_Entry>& results, int& total)
    {
        return request_feed({Feed_Request::SEARCH, query, start_index, order}, results, total);
    }
    bool get_standard_feed(const std::string& feed_id, int start_index,
                           YouTube_Client_Event* listener)
    {
        return request_feed({Feed_Request::STANDARD_FEED, feed_id, start_index}, listener);
    }
    bool get_standard_feed(const std::string& feed_id, int start_index,
                           std::vector<Video_Entry>& results, int& total)
    {
        return request_feed({Feed_Request::STANDARD_FEED, feed_id, start_index}, results, total);
    }
    bool get_user_videos(const std::string& user, int start_index, YouTube_Client_Event* listener)
    {
        return request_feed({Feed_Request::USER_VIDEOS, user, start_index}, listener);
    }
    bool get_user_videos(const std::string& user, int start_index,
                         std::vector<Video_Entry>& results, int& total)
    {
        return request_feed({Feed_Request::USER_VIDEOS, user, start_index}, results, total);
    }

    // Appends the service's eight standard feeds, in their fixed order.
    static void get_standard_feeds(std::vector<Standard_Feed>& feeds);

    // Percent-escapes a query value in place, "+" included.
    static void url_escape(std::string& text);
    // Appends `value` escaped as url_escape does, without copying it first.
    static void append_url_escaped(std::string& out, const std::string& value);

    // The stream address of a video page ("http://" or "https://" only);
    // false, `stream_url` untouched, when none can be made.
    bool get_video_url(const std::string& page_url, std::string& stream_url);
    // Fetches the page (a "watch" page as the player address of its video)
    // and fills `video_id` and `token` from the query of the address the
    // redirects end at, each only when that query carries it.
    void resolve_video_page(const std::string& page_url, std::string& video_id,
                            std::string& token);

    // Signs in; true when the account host answered 2xx. Keeps the reply
    // and its token line. Our copies of the password are wiped afterwards.
    bool login(const std::string& email, const std::string& password);
    const std::string& get_login_reply() const { return login_reply; }
    const std::string& get_auth_token() const { return auth_token; }

    // The feed parser on its own, as a request drives it: begin, every
    // block as it arrives, end. begin_feed is false when no parser can be
    // had; entries past the first `entry_limit` are dropped. feed_xml always
    // takes the whole block, also after a fault.
    bool begin_feed(YouTube_Client_Event* listener, std::vector<Video_Entry>* results,
                    size_t entry_limit = SIZE_MAX);
    size_t feed_xml(const char* block, size_t length);
    // True once the document has met a fault: no later block is parsed.
    bool feed_is_broken() const;
    void end_feed();

    // The last total and start index read from a feed (0 on a new client).
    int get_total_results() const { return total_results; }
    int get_start_index() const { return start_index; }

    // "YYYY-MM-DDThh:mm:ss..." as local standard time in seconds since 1970;
    // 0 for a text that is not such a time, -1 for a time that does not fit.
    static int32_t parse_time(const char* text);

    // The longest text one element collects, in bytes.
    static constexpr size_t TEXT_CAPACITY = 8195;
    // The longest feed document a request reads (a real page is about
    // 150 KB); a longer one ends the request as failed.
    static constexpr size_t FEED_DOCUMENT_MAX = 16 * 1024 * 1024;

private:
    bool run_feed_request(const Feed_Request& request, YouTube_Client_Event* listener,
                          std::vector<Video_Entry>* results);
    // Runs one transfer, ended at once by the stop flag when there is one.
    CURLcode perform(CURL* handle);

    static size_t on_discard_reply(char* block, size_t size, size_t count, void* client);
    static size_t on_login_reply(char* block, size_t size, size_t count, void* client);
    static void XMLCALL on_xml_start(void* client, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL on_xml_end(void* client, const XML_Char* name);
    static void XMLCALL on_xml_text(void* client, const XML_Char* chunk, int length);

    void start_element(const char* name, const char** attributes);
    void end_element(const char* name);
    void append_text(const char* chunk, size_t length);
    void hand_over_entry();
    void read_media_content(const char** attributes);
    void read_thumbnail(const char** attributes);

    YouTube_Client_Event* listener = nullptr;
    std::string login_reply;
    std::string auth_token;
    char text[TEXT_CAPACITY + 1] = {};
    size_t text_length = 0;
    bool text_was_cut = false; // later pieces of a cut text are dropped
    int32_t start_index = 0;
    int32_t total_results = 0;
    std::vector<Video_Entry>* results = nullptr;
    Video_Entry entry;
    size_t entries_left = 0; // entries the feed may still hand over
    XML_Parser parser = nullptr;
    int parse_state = 0;
    const std::atomic<bool>* stop_flag = nullptr;
    Wakeable_Transfer running_transfer; // for wake()
};
