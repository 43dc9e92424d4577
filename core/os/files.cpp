/*
 * Thin POSIX wrappers that take UTF-8 paths as given; each reports failure as -1 or null, with
 * errno left from the call.
 */
#include "core/os/files.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

FILE* utf8_fopen(const char* path, const char* mode)
{
    return std::fopen(path, mode);
}

int utf8_stat(const char* path, struct stat* out)
{
    struct stat record;
    if (::stat(path, &record) != 0)
        return -1;
    *out = record; // untouched on failure
    return 0;
}

int utf8_rename(const char* old_path, const char* new_path)
{
    return std::rename(old_path, new_path) == 0 ? 0 : -1;
}

int utf8_unlink(const char* path)
{
    return ::unlink(path) == 0 ? 0 : -1;
}

int utf8_mkdir(const char* path)
{
    // The mode 0777 is narrowed by the process umask.
    return ::mkdir(path, 0777) == 0 ? 0 : -1;
}
