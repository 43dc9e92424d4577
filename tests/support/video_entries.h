#pragma once
// A video with every field given in one call, for the tests that compare
// whole entries: the feed parser's, the bookmark file's, the entry's own.

#include "client/video_entry.h"

#include <cstdint>
#include <string>
#include <utility>

// The fields in the order of Video_Entry.
inline Video_Entry filled_video(std::string id, int32_t published, std::string title,
                                std::string author_name, std::string author_uri,
                                std::string video_url, std::string content, int32_t duration,
                                std::string thumbnail_url, int32_t thumbnail_width,
                                int32_t thumbnail_height, int32_t view_count, int32_t rating)
{
    Video_Entry entry;
    entry.id = std::move(id);
    entry.published = published;
    entry.title = std::move(title);
    entry.author_name = std::move(author_name);
    entry.author_uri = std::move(author_uri);
    entry.video_url = std::move(video_url);
    entry.content = std::move(content);
    entry.duration = duration;
    entry.thumbnail_url = std::move(thumbnail_url);
    entry.thumbnail_width = thumbnail_width;
    entry.thumbnail_height = thumbnail_height;
    entry.view_count = view_count;
    entry.rating = rating;
    return entry;
}
