#pragma once
// Plain records that carry videos, bookmarked authors and searches, and
// standard feeds through the program.

#include <cstdint>
#include <string>

struct Video_Entry {
    std::string id;
    int32_t published = 0; // seconds since 1970, local time as the feed gives it
    std::string title;
    std::string author_name;
    std::string author_uri;
    std::string video_url;
    std::string content;
    int32_t duration = 0; // seconds
    std::string thumbnail_url;
    int32_t thumbnail_width = 0;
    int32_t thumbnail_height = 0;
    int32_t view_count = 0;
    int32_t rating = 0; // average rating times 100, truncated; 0: not rated

    Video_Entry& clear();
};

struct Author_Entry {
    std::string name;
    int32_t period = 0;
    int32_t order = 0;
    int32_t last_check_date = 0;

    Author_Entry& clear();
};

struct Search_Entry {
    std::string text;
    int32_t period = 0;
    int32_t order = 0;
    int32_t last_check_date = 0;

    Search_Entry& clear();
};

struct Standard_Feed {
    std::string feed_id;      // the name in the feed's request path
    std::string display_name; // the label shown to the user
};
