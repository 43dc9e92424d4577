/*
 * Keeps bookmark entries in memory; the constructor loads them from bookmark.xml under the
 * configuration directory, and save passes that same path to write. load streams the file in
 * 4096-byte pieces into a Bookmark_Reader over entries and also into a full copy of the content.
 * The file's path is added to refused_paths when the read fails, or when the text is malformed and
 * copy_aside cannot keep the bytes. get and remove check the index against count and return false
 * when it is out of range.
 */
#include "panes/bookmarks/corvid_db.h"

#include "core/os/files.h"
#include "core/os/paths.h"
#include "panes/bookmarks/bookmark_reader.h"
#include "panes/bookmarks/file_copy_aside.h"

#include <cerrno>
#include <cstdio>

Corvid_DB::Corvid_DB() : path(std::string(config_directory) + "/bookmark.xml")
{
    load(path.c_str());
}

bool Corvid_DB::load(const char* file_path)
{
    if (!file_path)
        return false;
    FILE* file = utf8_fopen(file_path, "rb");
    if (!file) {
        // A file that exists but cannot be opened still holds bookmarks.
        if (errno != ENOENT)
            refuse_writes_over(file_path);
        // A missing file (ENOENT) is not recorded, so nothing is refused for it.
        return false;
    }
    Bookmark_Reader reader(entries);
    std::string content;
    char piece[4096];
    size_t length;
    // Each piece goes to the parser as soon as it is read, while content keeps every byte for
    // copy_aside.
    while ((length = std::fread(piece, 1, sizeof piece, file)) > 0) {
        content.append(piece, length);
        reader.parse(piece, length);
    }
    // fread returns 0 both at end of file and on an error; ferror tells the two apart.
    const bool read_whole = !std::ferror(file);
    std::fclose(file);
    const bool well_formed = reader.finish();
    // Without every byte in hand no copy can be kept.
    if (!read_whole || (!well_formed && !copy_aside(file_path, content)))
        refuse_writes_over(file_path);
    // True once the file was opened, even when it was malformed or its path was refused.
    return true;
}

void Corvid_DB::refuse_writes_over(const std::string& file_path)
{
    refused_paths.push_back(file_path);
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
    // With a null out, the call only checks that the index exists.
    if (out)
        *out = entries[static_cast<size_t>(index)];
    return true;
}

int Corvid_DB::add(const Bookmark_Entry& entry)
{
    entries.push_back(entry);
    // New entries go at the end, so the index returned is the count before the add.
    return count() - 1;
}

bool Corvid_DB::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    // Every later entry moves down one index.
    entries.erase(entries.begin() + index);
    return true;
}
