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

std::string search_videos_address(const std::string& query, int start_index, int order)
{
    std::string escaped = query;
    YouTube_Client::url_escape(escaped);
    return feed_base() + "videos?vq=" + escaped + "&start-index=" + std::to_string(start_index)
        + order_text(order) + "&format=5" + page_size_text();
}

std::string standard_feed_address(const std::string& feed_id, int start_index)
{
    return feed_base() + "standardfeeds/" + feed_id + "?start-index="
        + std::to_string(start_index) + "&format=5" + page_size_text();
}

std::string user_videos_address(const std::string& user, int start_index)
{
    // The name comes from a feed: escaped so that it stays one path part.
    std::string escaped = user;
    YouTube_Client::url_escape(escaped);
    return feed_base() + "users/" + escaped + "/uploads?start-index="
        + std::to_string(start_index) + page_size_text();
}
