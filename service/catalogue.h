#pragma once
// The videos the service knows: a few hundred generated entries that share
// the build's media files. Made once; read-only afterwards, so any thread
// may read it.

#include "service/media_files.h"

#include <map>
#include <string>
#include <vector>

struct Catalogue_Video {
    std::string id;
    std::string token; // "/get_video" wants it; holds "+", "/" and a literal "%"
    std::string title;
    std::string folded_title; // fold_case(title), for searches
    std::string description;
    std::string category;
    std::string keywords;
    std::string author;
    long long published = 0; // seconds since 1970, UTC
    int view_count = 0;
    int favorite_count = 0;
    int comment_count = 0;
    int link_count = 0;
    int response_count = 0;
    int rater_count = 0;       // 0: not rated
    double rating_average = 0; // 1 to 5 when rated
    const Media_Video* media = nullptr;
    size_t small_thumbnail = 1; // index in media_thumbnails() of the entry's first small one
};

using Video_List = std::vector<const Catalogue_Video*>;

class Catalogue {
public:
    Catalogue();

    const std::vector<Catalogue_Video>& videos() const { return entries; }
    const Catalogue_Video* find(const std::string& id) const;
    // The one video whose id is `query`; else the videos whose title holds
    // every blank-separated word of `query`, ignoring case (all videos for a
    // query without words), in catalogue order.
    Video_List search(const std::string& query) const;
    // The author's videos in catalogue order; empty for an unknown author.
    Video_List uploads(const std::string& author) const;
    bool has_author(const std::string& author) const;

private:
    std::vector<Catalogue_Video> entries;
    std::map<std::string, size_t> by_id;
};
