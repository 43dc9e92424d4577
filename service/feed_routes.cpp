/*
 * Routes feed requests to a text search, a standard feed or an author's uploads. answer_feed
 * matches the path, reads start-index and max-results once for all three, and hands the Paging to
 * the handler. Each handler builds a full Video_List, orders it and passes it to feed_reply, which
 * takes the requested slice and renders it with feed_document. Bad parameters and unknown feeds or
 * users become text replies with status 400 or 404, not a false return.
 */
#include "service/feed_routes.h"

#include "service/feed_document.h"
#include "service/video_order.h"

#include <algorithm>

namespace {

const char feeds_root[] = "/feeds/api/";

struct Paging {
    size_t start_index = 1;
    size_t max_results = 25;
};

constexpr size_t page_limit = 50;

// A decimal number of at most nine digits; false for anything else.
bool read_count(const std::string& text, size_t& value)
{
    // Nine digits at most keeps the value below 1,000,000,000, so std::stoul cannot overflow.
    // Signs, blanks and empty text are refused, and '0' is accepted.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoul(text);
    return true;
}

// False, with `error` set, for a value the real service refused too.
bool read_paging(const Query& query, Paging& paging, std::string& error)
{
    auto start = query.find("start-index");
    // start-index must be at least 1, which feed_reply relies on when it subtracts 1. max-results
    // may be 0.
    if (start != query.end() && (!read_count(start->second, paging.start_index) ||
                                 paging.start_index < 1)) {
        error = "Invalid value for start-index parameter: " + start->second;
        return false;
    }
    auto max = query.find("max-results");
    if (max != query.end() && !read_count(max->second, paging.max_results)) {
        error = "Invalid value for max-results parameter: " + max->second;
        return false;
    }
    // Larger requests are capped rather than refused: max-results=200 yields 50 per page.
    paging.max_results = std::min(paging.max_results, page_limit);
    return true;
}

bool read_search_order(const Query& query, Video_Order& order, std::string& error)
{
    // A missing orderby means relevance, which keeps catalogue order; any unknown name is refused
    // with 400.
    std::string name = query_value(query, "orderby", "relevance");
    if (name == "relevance")
        order = Video_Order::Catalogue;
    else if (name == "viewCount")
        order = Video_Order::View_Count;
    else if (name == "published")
        order = Video_Order::Published;
    else if (name == "rating")
        order = Video_Order::Rating;
    else {
        error = "Invalid value for orderby parameter: " + name;
        return false;
    }
    return true;
}

// Fills the page with the slice of `videos` that `paging` asks for.
Service_Reply feed_reply(Feed_Page page, const Video_List& videos, const Paging& paging,
                         const std::string& host)
{
    page.total_results = videos.size();
    page.start_index = paging.start_index;
    page.items_per_page = paging.max_results;
    // total_results counts the whole list even when the slice is short or empty. With 60 videos
    // and 25 per page, start 51 gives items 51 to 60, and start 100 gives none.
    for (size_t i = paging.start_index - 1; i < videos.size() && page.entries.size() < paging.max_results; ++i)
        page.entries.push_back(videos[i]);
    Service_Reply reply;
    reply.content_type = "application/atom+xml; charset=UTF-8";
    reply.body = feed_document(page, host);
    return reply;
}

Service_Reply search_reply(const Catalogue& catalogue, const Service_Request& request,
                           const Paging& paging)
{
    Video_Order order;
    std::string error;
    // A bad orderby is refused before the catalogue is searched.
    if (!read_search_order(request.query, order, error))
        return text_reply(400, error);
    std::string text = query_value(request.query, "vq");
    Video_List videos = catalogue.search(text);
    sort_videos(videos, order);
    Feed_Page page;
    page.feed_path = "/feeds/api/videos";
    page.title = "Videos matching query: " + text;
    // The page's own links keep only vq and orderby; other query parameters are left out of them.
    page.links_query = "vq=" + percent_escape(text);
    if (request.query.count("orderby"))
        page.links_query += "&orderby=" + percent_escape(query_value(request.query, "orderby"));
    return feed_reply(page, videos, paging, request.host);
}

Service_Reply standard_feed_reply(const Catalogue& catalogue, const Service_Request& request,
                                  const std::string& feed_id, const Paging& paging)
{
    const Standard_Feed_Kind* kind = find_standard_feed(feed_id);
    if (!kind)
        return text_reply(404, "Invalid standard feed: " + feed_id);
    Video_List videos;
    for (const Catalogue_Video& video : catalogue.videos())
        videos.push_back(&video);
    sort_videos(videos, kind->order);
    // Because the list is truncated before paging, total_results reports at most
    // standard_feed_size, and pages past that come back empty.
    videos.resize(std::min(videos.size(), standard_feed_size));
    Feed_Page page;
    page.feed_path = request.path;
    page.title = kind->title;
    return feed_reply(page, videos, paging, request.host);
}

Service_Reply uploads_reply(const Catalogue& catalogue, const Service_Request& request,
                            const std::string& author, const Paging& paging)
{
    Video_List videos = catalogue.uploads(author);
    // An author with no videos counts as unknown, so the reply is 404.
    if (videos.empty())
        return text_reply(404, "User not found");
    sort_videos(videos, Video_Order::Published);
    Feed_Page page;
    page.feed_path = request.path;
    page.title = "Uploads by " + author;
    page.author_name = author;
    return feed_reply(page, videos, paging, request.host);
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so it gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

bool answer_feed(const Catalogue& catalogue, const Service_Request& request, Service_Reply& reply)
{
    const std::string& path = request.path;
    if (!starts_with(path, feeds_root))
        return false;
    // sizeof counts the terminating null, hence the minus one.
    std::string rest = path.substr(sizeof feeds_root - 1);
    const std::string standard = "standardfeeds/";
    const std::string users = "users/";
    const std::string uploads = "/uploads";
    bool is_search = rest == "videos";
    // The feed id is everything after 'standardfeeds/' and must hold no further slash.
    bool is_standard = starts_with(rest, standard) && rest.find('/', standard.size()) == std::string::npos;
    // 'users/liz/uploads' passes: its length 17 exceeds 6 + 8, and the first slash after 'users/'
    // sits at 9 = 17 - 8. 'users//uploads' fails the length test, and 'users/a/b/uploads' fails
    // the slash test.
    bool is_uploads = starts_with(rest, users) && ends_with(rest, uploads) &&
                      rest.size() > users.size() + uploads.size() &&
                      rest.find('/', users.size()) == rest.size() - uploads.size();
    if (!is_search && !is_standard && !is_uploads)
        return false;

    Paging paging;
    std::string error;
    // Paging is checked first, so a bad start-index gets 400 even when the feed or user does not
    // exist.
    if (!read_paging(request.query, paging, error))
        reply = text_reply(400, error);
    else if (is_search)
        reply = search_reply(catalogue, request, paging);
    else if (is_standard)
        reply = standard_feed_reply(catalogue, request, rest.substr(standard.size()), paging);
    else
        reply = uploads_reply(catalogue, request,
                              rest.substr(users.size(), rest.size() - users.size() - uploads.size()),
                              paging);
    // True for every matched path, error replies included, since reply has been set on every
    // branch.
    return true;
}
