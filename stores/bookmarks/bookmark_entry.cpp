/*
 * A bookmark entry holds one of three record kinds, tagged by type: a setter succeeds only while
 * the entry is empty or already that kind, and a getter succeeds only for its own kind.
 */
#include "stores/bookmarks/bookmark_entry.h"

namespace {

template <typename Record>
bool store(Record& field, const Record& record, int& type, int kind)
{
    // A refused store leaves both the field and the type as they were.
    if (type != Bookmark_Entry::EMPTY && type != kind)
        return false;
    field = record;
    type = kind;
    return true;
}

template <typename Record>
bool load(const Record& field, Record* out, int type, int kind)
{
    if (type != kind)
        return false;
    // A null out just asks whether the entry holds this kind.
    if (out)
        *out = field;
    return true;
}

} // namespace

bool Bookmark_Entry::set_video(const Video_Entry& record)
{
    return store(video, record, type, VIDEO);
}

bool Bookmark_Entry::set_author(const Author_Entry& record)
{
    return store(author, record, type, AUTHOR);
}

bool Bookmark_Entry::set_search(const Search_Entry& record)
{
    return store(search, record, type, SEARCH);
}

bool Bookmark_Entry::get_video(Video_Entry* out) const
{
    return load(video, out, type, VIDEO);
}

bool Bookmark_Entry::get_author(Author_Entry* out) const
{
    return load(author, out, type, AUTHOR);
}

bool Bookmark_Entry::get_search(Search_Entry* out) const
{
    return load(search, out, type, SEARCH);
}
