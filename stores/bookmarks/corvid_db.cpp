/*
 * Loads the bookmark list at construction by streaming the file through Bookmark_Reader while
 * keeping every byte read, so that Damaged_Files can be told whether a partly read file must be
 * copied aside or refused. The list operations check their index and work on the in-memory vector
 * only.
 */
#include "stores/bookmarks/corvid_db.h"

#include "core/os/files.h"
#include "core/os/paths.h"
#include "stores/bookmarks/bookmark_reader.h"

#include <cerrno>
#include <cstdio>

Corvid_DB::Corvid_DB() : path(std::string(config_directory) + "/bookmark.xml")
{
    load(path.c_str());
}

// Appends without clearing, so loading a file twice doubles the list.
bool Corvid_DB::load(const char* file_path)
{
    if (!file_path)
        return false;
    FILE* file = utf8_fopen(file_path, "rb");
    if (!file) {
        // A file that exists but cannot be opened still holds bookmarks.
        if (errno != ENOENT)
            damaged.refuse(file_path);
        return false;
    }
    Bookmark_Reader reader(entries);
    // The exact bytes are kept so that a malformed file can be copied aside as it was.
    std::string content;
    char piece[4096];
    size_t length;
    while ((length = std::fread(piece, 1, sizeof piece, file)) > 0) {
        content.append(piece, length);
        reader.parse(piece, length);
    }
    const bool read_whole = !std::ferror(file);
    std::fclose(file);
    const bool well_formed = reader.finish();
    // Without every byte in hand no copy can be kept.
    if (!read_whole)
        damaged.refuse(file_path);
    else if (!well_formed)
        damaged.keep_copy(file_path, content);
    // True once the file was opened, even when it turned out malformed or was read only in part.
    return true;
}

bool Corvid_DB::save()
{
    return write(path.c_str());
}

int Corvid_DB::count() const
{
    return static_cast<int>(entries.size());
}

bool Corvid_DB::get(int index, Bookmark_Entry* out) const
{
    if (index < 0 || index >= count())
        return false;
    // A null out only tests the index.
    if (out)
        *out = entries[static_cast<size_t>(index)];
    return true;
}

int Corvid_DB::add(const Bookmark_Entry& entry)
{
    entries.push_back(entry);
    return count() - 1;
}

bool Corvid_DB::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    entries.erase(entries.begin() + index);
    return true;
}
