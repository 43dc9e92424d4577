/*
 * Builds the feed request addresses over plain http on the settings' FEED_HOST. Every one carries
 * the page's start index and FEED_PAGE_SIZE as max-results; search and standard feeds add format
 * 5, and a search alone adds an order.
 */
#include "client/feed_addresses.h"

#include "client/client_settings.h"
#include "client/youtube_client.h"

namespace {

const char* order_text(int order)
{
    switch (order) {
    case ORDER_VIEW_COUNT:
        return "&orderby=viewCount";
    case ORDER_PUBLISHED:
        return "&orderby=published";
    case ORDER_RATING:
        return "&orderby=rating";
    // An unknown code, such as the default -1, adds no orderby and leaves the service's order.
    default:
        return "";
    }
}

std::string feed_base()
{
    return "http://" + client_settings().FEED_HOST + "/feeds/api/";
}

std::string page_size_text()
{
    return "&max-results=" + std::to_string(FEED_PAGE_SIZE);
}

} // namespace

std::string search_videos_address(const Feed_Request& search)
{
    // Escaped on a copy so the request stays unchanged; for start index 51 of a viewCount search
    // the query ends "&start-index=51&orderby=viewCount&format=5&max-results=50".
    std::string escaped = search.name;
    YouTube_Client::url_escape(escaped);
    return feed_base() + "videos?vq=" + escaped + "&start-index="
        + std::to_string(search.start_index) + order_text(search.order) + "&format=5"
        + page_size_text();
}

std::string standard_feed_address(const Feed_Request& feed)
{
    return feed_base() + "standardfeeds/" + feed.name + "?start-index="
        + std::to_string(feed.start_index) + "&format=5" + page_size_text();
}

std::string user_videos_address(const Feed_Request& uploads)
{
    // The name comes from a feed: escaped so that it stays one path part.
    std::string escaped = uploads.name;
    YouTube_Client::url_escape(escaped);
    return feed_base() + "users/" + escaped + "/uploads?start-index="
        + std::to_string(uploads.start_index) + page_size_text();
}
