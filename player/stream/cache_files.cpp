/*
 * Cache files are named from a fixed prefix, a four-digit number and a suffix, and each is created
 * exclusively in the configuration directory under one lock. The first creation sweeps leftover
 * files that match that prefix and suffix.
 */
#include "player/stream/cache_files.h"

#include "core/os/directory.h"
#include "core/os/files.h"
#include "core/os/paths.h"
#include "core/text/ascii_case.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/statvfs.h>

namespace {

constexpr const char* cache_prefix = "corvid";
constexpr const char* cache_suffix = ".flv";
constexpr int cache_name_count = 1000;

// Never destroyed: a transfer thread may still take it during exit.
std::mutex& cache_names_mutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

bool is_cache_file_name(const char* name)
{
    size_t length = strlen(name);
    size_t prefix_length = strlen(cache_prefix);
    size_t suffix_length = strlen(cache_suffix);
    // The name needs room for both parts, so the prefix directly followed by the suffix matches,
    // while a shorter name never does.
    return length >= prefix_length + suffix_length &&
           ascii_prefix_ignoring_case(name, cache_prefix, prefix_length) &&
           ascii_equal_ignoring_case(name + length - suffix_length, cache_suffix);
}

} // namespace

void remove_stale_cache_files(const char* directory)
{
    Utf8_Dir* dir = utf8_opendir(directory);
    if (!dir)
        return;
    while (Utf8_Dir_Entry* entry = utf8_readdir(dir)) {
        // An entry flagged as a directory is skipped even when its name matches; a failed unlink
        // is ignored.
        if ((entry->type & UTF8_DIR_DIRECTORY_BIT) || !is_cache_file_name(entry->name))
            continue;
        std::string path = std::string(directory) + "/" + entry->name;
        utf8_unlink(path.c_str());
    }
    utf8_closedir(dir);
}

FILE* create_cache_file(std::string& path)
{
    std::lock_guard<std::mutex> lock(cache_names_mutex());
    static bool stale_cache_files_removed = false;
    // The sweep runs under the same lock, so no other cache can create a file that the sweep would
    // then delete.
    if (!stale_cache_files_removed) {
        remove_stale_cache_files(config_directory);
        stale_cache_files_removed = true;
    }
    for (int n = 0; n < cache_name_count; ++n) {
        char name[32];
        snprintf(name, sizeof name, "/%s%04d%s", cache_prefix, n, cache_suffix);
        std::string candidate = std::string(config_directory) + name;
        // "x": created here or not at all, never an existing file reused.
        FILE* file = utf8_fopen(candidate.c_str(), "w+bx");
        if (file) {
            path = candidate;
            return file;
        }
        // Only a name that is already taken moves on to the next number; any other error ends the
        // search.
        if (errno != EEXIST) {
            printf("no fp\n");
            fflush(stdout);
            return nullptr;
        }
    }
    return nullptr;
}

std::int64_t free_disk_bytes(FILE* file)
{
    struct statvfs status;
    if (fstatvfs(fileno(file), &status) != 0)
        return -1;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}
