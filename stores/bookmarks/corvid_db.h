#pragma once
// stores/bookmarks: the bookmark store. The user's bookmark entries and the
// file "bookmark.xml" they are kept in.
//
// The user's bookmarks: an ordered list of entries, kept in memory and in
// "bookmark.xml" in the configuration directory. Used on the GUI thread
// only. Nothing saves on its own: the caller saves after each change.

#include "core/os/damaged_files.h"
#include "stores/bookmarks/bookmark_entry.h"

#include <cstddef>
#include <string>
#include <vector>

// The longest text of one value in the bookmark file, in bytes.
constexpr size_t BOOKMARK_TEXT_MAX = 4095;

class Corvid_DB {
public:
    // Reads the bookmark file of the configuration directory.
    Corvid_DB();
    virtual ~Corvid_DB() = default;
    Corvid_DB(const Corvid_DB&) = default;
    Corvid_DB& operator=(const Corvid_DB&) = default;

    // Appends the entries of the file at `path`; false when it cannot be
    // opened. A file that is not read whole is never lost: the first write
    // over a malformed one copies it aside first, and one whose bytes could
    // not be read is never written over.
    bool load(const char* path);

    // Replaces the file at `path` whole with every entry; false, with the
    // old file as it was, when that fails or the file is refused.
    bool write(const char* path);
    bool save();

    int count() const;
    // False when `index` is outside the list.
    bool get(int index, Bookmark_Entry* out) const;
    // Appends a copy; returns its position.
    int add(const Bookmark_Entry& entry);
    // The later entries move up one place; false when `index` is outside.
    bool remove(int index);

    // The form of one text value in the file: quoted-printable, at most
    // BOOKMARK_TEXT_MAX bytes, then escaped for XML. A value too long for
    // that is cut between two of its characters. So what the reader
    // collects is the whole encoded text, and a value read back is written
    // again unchanged.
    static std::string escape_text(const std::string& text);

private:
    // The whole file for the current entries.
    std::string document() const;
    std::vector<Bookmark_Entry> entries;
    std::string path;
    // Files read only in part, which a write must not destroy.
    Damaged_Files damaged;
};
