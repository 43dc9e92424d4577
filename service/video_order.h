#pragma once
// The orders the feeds list videos in.

#include "service/catalogue.h"

#include <string>

enum class Video_Order {
    Catalogue,  // the service's own order (relevance)
    View_Count, // most viewed first
    Published,  // newest first
    Rating,     // best rated first, unrated last
    Favorites,
    Popularity, // views weighted by rating
    Comments,
    Links,
    Responses,
};

// Sorts `videos` in `order`; videos that tie keep their catalogue order.
void sort_videos(Video_List& videos, Video_Order order);

struct Standard_Feed_Kind {
    const char* id;
    const char* title;
    Video_Order order;
};

// The eight standard feeds; none for an unknown id.
const Standard_Feed_Kind* find_standard_feed(const std::string& id);

// A standard feed lists at most this many videos.
constexpr size_t standard_feed_size = 120;
