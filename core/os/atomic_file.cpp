#include "core/os/atomic_file.h"

#include "core/os/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates a file beside `path` that did not exist before ("x": exclusive),
// so two writers never share one. Null when none can be made.
FILE* create_temporary_beside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        FILE* file = utf8_fopen(temporary.c_str(), "wbx");
        if (file || errno != EEXIST)
            return file;
    }
    return nullptr;
}

bool write_and_close(FILE* file, const std::string& content)
{
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// The file a write to `path` must replace: a link's target, so the link
// stays a link.
std::string replaced_file(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path; // no file yet (or a dangling link): write the name itself
    std::string target = resolved;
    free(resolved);
    return target;
}

} // namespace

bool write_file_atomically(const std::string& path, const std::string& content)
{
    const std::string target = replaced_file(path);
    std::string temporary;
    FILE* file = create_temporary_beside(target, temporary);
    if (!file)
        return false;
    // The new file keeps the old one's permissions.
    struct stat old_file;
    if (utf8_stat(target.c_str(), &old_file) == 0)
        fchmod(fileno(file), old_file.st_mode & 07777);
    if (write_and_close(file, content) && utf8_rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    utf8_unlink(temporary.c_str());
    return false;
}
