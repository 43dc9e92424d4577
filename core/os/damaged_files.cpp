/*
 * Keeps, per path, either the bytes of a file that did not parse or a refusal, and lets that file
 * be replaced only once its bytes are copied aside.
 */
#include "core/os/damaged_files.h"

#include "core/os/atomic_file.h"
#include "core/os/files.h"

#include <cerrno>

namespace {

constexpr int MAX_COPIES = 100;

bool name_is_free(const std::string& name)
{
    struct stat status;
    // Only ENOENT makes a name free; any other stat failure treats the name as taken.
    return utf8_stat(name.c_str(), &status) != 0 && errno == ENOENT;
}

// Writes `content` under the first free copy name; false when none is left
// or the copy cannot be written.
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

} // namespace

void Damaged_Files::keep_copy(const std::string& path, const std::string& content)
{
    pending[path] = content;
}

void Damaged_Files::refuse(const std::string& path)
{
    pending[path] = std::nullopt;
}

bool Damaged_Files::ready_to_replace(const std::string& path)
{
    auto found = pending.find(path);
    if (found == pending.end())
        return true;
    // The entry is erased only after the copy was written, so a failed copy is retried on the next
    // call; a refusal is never erased.
    if (!found->second || !copy_aside(path, *found->second))
        return false;
    pending.erase(found);
    return true;
}
