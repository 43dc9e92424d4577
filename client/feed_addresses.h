#pragma once
// The feed addresses of the service, on the feed host of the settings.
// Every request asks for pages of 50 entries.

#include <string>

constexpr int FEED_PAGE_SIZE = 50;

// A text search; `order` is a Search_Order code, any other code adds none.
std::string search_videos_address(const std::string& query, int start_index, int order);
std::string standard_feed_address(const std::string& feed_id, int start_index);
std::string user_videos_address(const std::string& user, int start_index);
