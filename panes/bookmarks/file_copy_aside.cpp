/*
 * Keeps `content` beside `path` under the first name that does not exist yet: `.bad`, then
 * `.bad.1` up to `.bad.99`. It gives false once all 100 names are taken.
 */
#include "panes/bookmarks/file_copy_aside.h"

#include "core/os/atomic_file.h"
#include "core/os/files.h"

#include <cerrno>

namespace {

constexpr int MAX_COPIES = 100;

bool name_is_free(const std::string& name)
{
    struct stat status;
    // A stat error other than ENOENT counts as taken, so that name is skipped.
    return utf8_stat(name.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

bool copy_aside(const std::string& path, const std::string& content)
{
    for (int number = 0; number < MAX_COPIES; ++number) {
        std::string name = path + ".bad";
        if (number > 0)
            name += "." + std::to_string(number);
        if (name_is_free(name))
            return write_file_atomically(name, content);
    }
    return false;
}
