#include "core/os/atomic_file.h"

#include "core/os/directory.h"
#include "core/os/files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char TEMPORARY_MARK[] = ".tmp-";

// Creates a file beside `path` that did not exist before (exclusive), so
// two writers never share one, with `mode` from the start: a temporary
// left by a killed save never shows a wider mode than the file it was to
// replace. Null when none can be made.
FILE* create_temporary_beside(const std::string& path, mode_t mode, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + TEMPORARY_MARK + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            FILE* file = fdopen(descriptor, "wb");
            if (!file) {
                close(descriptor);
                unlink(temporary.c_str());
            }
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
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

std::string directory_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in `directory` last through a crash. The new file is in
// place either way, so a failure here is no failure of the save.
void flush_directory(const std::string& directory)
{
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

bool all_digits(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The process id in a temporary's name "NAME.tmp-PID-N"; 0 for any other
// name.
pid_t temporary_owner(const std::string& name)
{
    const size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string numbers = name.substr(mark + sizeof TEMPORARY_MARK - 1);
    const size_t dash = numbers.find('-');
    if (dash == std::string::npos || !all_digits(numbers.substr(0, dash)) ||
        !all_digits(numbers.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::atol(numbers.substr(0, dash).c_str()));
}

bool process_is_gone(pid_t pid)
{
    return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
}

} // namespace

bool write_file_atomically(const std::string& path, const std::string& content)
{
    const std::string target = replaced_file(path);
    // The new file keeps the old one's permissions; a first file gets the
    // usual ones.
    struct stat old_file;
    const bool replacing = utf8_stat(target.c_str(), &old_file) == 0;
    const mode_t mode = replacing ? (old_file.st_mode & 07777) : 0666;
    std::string temporary;
    FILE* file = create_temporary_beside(target, mode & 0777, temporary);
    if (!file)
        return false;
    // The creation mask may have narrowed it.
    if (replacing)
        fchmod(fileno(file), mode);
    if (write_and_close(file, content) && utf8_rename(temporary.c_str(), target.c_str()) == 0) {
        flush_directory(directory_of(target));
        return true;
    }
    utf8_unlink(temporary.c_str());
    return false;
}

void remove_leftover_temporaries(const std::string& directory)
{
    Utf8_Dir* listing = utf8_opendir(directory.c_str());
    if (!listing)
        return;
    while (Utf8_Dir_Entry* entry = utf8_readdir(listing)) {
        const pid_t owner = temporary_owner(entry->name);
        if (owner <= 0 || !process_is_gone(owner))
            continue;
        const std::string path = directory + "/" + entry->name;
        struct stat status;
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            utf8_unlink(path.c_str());
    }
    utf8_closedir(listing);
}
