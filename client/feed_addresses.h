#pragma once
// The feed requests of the service: what one asks for (a page of a text
// search, of a standard feed or of an author's uploads) and its address on
// the feed host of the settings. Every request asks for FEED_PAGE_SIZE entries.

#include <string>

// Entries a page of results holds, in every feed and every result list.
constexpr int FEED_PAGE_SIZE = 50;

// Order codes of a text search; any other code keeps the service's order.
enum Search_Order { ORDER_VIEW_COUNT = 0, ORDER_PUBLISHED = 1, ORDER_RATING = 2 };

// One page of a feed: a text search, a standard feed or an author's uploads.
struct Feed_Request {
    enum Kind { SEARCH, STANDARD_FEED, USER_VIDEOS };
    Kind kind = SEARCH;
    std::string name;    // the search text, the feed's id or the author's name
    int start_index = 1; // of the page's first entry, from 1
    int order = -1;      // a search's Search_Order code; the others have none
};

// The address of each kind; each reads only its own kind's fields.
std::string search_videos_address(const Feed_Request& search);
std::string standard_feed_address(const Feed_Request& feed);
std::string user_videos_address(const Feed_Request& uploads);
