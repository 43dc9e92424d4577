#include "core/os/directory.h"

#include <cstring>
#include <dirent.h>
#include <new>
#include <string>
#include <sys/stat.h>

struct Utf8_Dir {
    DIR* find_handle = nullptr;
    std::string path;
    Utf8_Dir_Entry* pending = nullptr; // set while the first entry waits
    Utf8_Dir_Entry entry;
};

namespace {

bool is_directory(const Utf8_Dir& dir, const dirent& found)
{
    if (found.d_type == DT_DIR)
        return true;
    if (found.d_type != DT_UNKNOWN && found.d_type != DT_LNK)
        return false;
    // The file system did not say, or the entry is a link: ask for what it
    // names, as a link to a directory lists as a directory.
    std::string full = dir.path + "/" + found.d_name;
    struct stat record;
    return ::stat(full.c_str(), &record) == 0 && S_ISDIR(record.st_mode);
}

void fill_entry(Utf8_Dir& dir, const dirent& found)
{
    dir.entry = Utf8_Dir_Entry{};
    dir.entry.type = UTF8_DIR_FILE;
    if (is_directory(dir, found))
        dir.entry.type |= UTF8_DIR_DIRECTORY_BIT;
    // Names are at most NAME_MAX (255) bytes, so they always fit; the
    // cleared entry holds the terminating NUL.
    const size_t length = ::strnlen(found.d_name, sizeof dir.entry.name - 1);
    std::memcpy(dir.entry.name, found.d_name, length);
}

} // namespace

Utf8_Dir* utf8_opendir(const char* path)
{
    DIR* handle = ::opendir(path);
    if (!handle)
        return nullptr;
    const dirent* first = ::readdir(handle);
    Utf8_Dir* dir = first ? new (std::nothrow) Utf8_Dir : nullptr;
    if (!dir) {
        ::closedir(handle);
        return nullptr;
    }
    dir->find_handle = handle;
    dir->path = path;
    fill_entry(*dir, *first);
    dir->pending = &dir->entry;
    return dir;
}

Utf8_Dir_Entry* utf8_readdir(Utf8_Dir* dir)
{
    if (!dir->pending) {
        const dirent* found = ::readdir(dir->find_handle);
        if (!found)
            return nullptr;
        fill_entry(*dir, *found);
    }
    dir->pending = nullptr;
    return &dir->entry;
}

int utf8_closedir(Utf8_Dir* dir)
{
    if (dir->find_handle) {
        ::closedir(dir->find_handle);
        dir->find_handle = nullptr;
    }
    delete dir;
    return 0;
}
