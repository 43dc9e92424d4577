#include "client/video_entry.h"

// The strings keep their storage: the feed parser clears one working entry
// for every entry of a document.
Video_Entry& Video_Entry::clear()
{
    id.clear();
    published = 0;
    title.clear();
    author_name.clear();
    author_uri.clear();
    video_url.clear();
    content.clear();
    duration = 0;
    thumbnail_url.clear();
    thumbnail_width = 0;
    thumbnail_height = 0;
    view_count = 0;
    rating = 0;
    return *this;
}

Author_Entry& Author_Entry::clear()
{
    return *this = Author_Entry();
}

Search_Entry& Search_Entry::clear()
{
    return *this = Search_Entry();
}
