#pragma once
// One bookmark: a video, an author or a search.

#include "client/video_entry.h"

class Bookmark_Entry {
public:
    enum Type { EMPTY = 0, VIDEO = 1, AUTHOR = 2, SEARCH = 3 };

    int get_type() const { return type; }

    // Each stores the record and its kind; false, with nothing changed,
    // when the entry already holds another kind.
    bool set_video(const Video_Entry& record);
    bool set_author(const Author_Entry& record);
    bool set_search(const Search_Entry& record);

    // Each copies the record out; false, with `out` untouched, unless the
    // entry holds that kind.
    bool get_video(Video_Entry* out) const;
    bool get_author(Author_Entry* out) const;
    bool get_search(Search_Entry* out) const;

private:
    Video_Entry video;
    Author_Entry author;
    Search_Entry search;
    int type = EMPTY;
};
