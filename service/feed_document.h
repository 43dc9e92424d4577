#pragma once
// The Atom documents of the feed API, in the form the real service sent
// (GData with openSearch, media:group, yt: and gd: elements, single quotes,
// one line).

#include "service/catalogue.h"

#include <string>

struct Feed_Page {
    std::string feed_path;   // "/feeds/api/videos"
    std::string links_query; // the escaped query that selects the feed, for its own links; may be empty
    std::string title;
    std::string author_name; // the uploader for uploads; empty: the service
    Video_List entries;      // this page's
    size_t total_results = 0;
    size_t start_index = 1;
    size_t items_per_page = 25;
};

// Addresses inside (player, thumbnails, authors, links) name `host`.
std::string feed_document(const Feed_Page& page, const std::string& host);

// The addresses of one video on `host`.
std::string player_address(const std::string& host, const Catalogue_Video& video);
std::string watch_address(const std::string& host, const Catalogue_Video& video);
std::string thumbnail_address(const std::string& host, const Catalogue_Video& video, int number);
