/*
 * Holds process-wide paths (the configuration directory and the program file's path) and resolves
 * paths textually, against the current directory for relative ones.
 */
#include "core/os/paths.h"

#include "core/os/files.h"
#include "core/text/utf8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

const char* config_directory = "config";

void set_config_directory(const std::string& path)
{
    // Set at start-up, before any thread reads it. The last value is never
    // freed, so worker threads may still read it during exit.
    static char* owned = nullptr;
    // The new copy is in place before the old one is freed, so config_directory never points at
    // freed memory.
    char* previous = owned;
    owned = strdup(path.c_str());
    config_directory = owned;
    free(previous);
}

namespace {

// Never destroyed, like every process-wide value that threads may read.
std::string& application_path()
{
    static std::string* path = new std::string;
    return *path;
}

} // namespace

void set_application_path(const std::string& path)
{
    application_path() = path;
}

void find_application_file(const std::string& name, std::vector<std::string>& found)
{
    const std::string& program = application_path();
    size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return;
    // The slash is kept, so "/opt/bin/prog" with "x.cfg" tests "/opt/bin/x.cfg".
    std::string path = program.substr(0, slash + 1) + name;
    struct stat record;
    if (utf8_stat(path.c_str(), &record) == 0 && is_regular_file_mode(record.st_mode))
        found.push_back(path);
}

std::string current_directory()
{
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        if (errno != ERANGE)
            return std::string();
        // ERANGE means the buffer was too short: it grows from 4096 to 8192 and so on until the
        // path fits.
        buffer.resize(buffer.size() * 2);
    }
}

char* get_current_directory_utf8(char* buffer, size_t size)
{
    std::string directory = current_directory();
    if (directory.empty() || size == 0)
        return nullptr;
    // Before each character at least six bytes must be left, so the text
    // always ends on a character boundary with room for its terminator.
    size_t length = 0;
    // With size 10, a character may still start at byte 4 (4 + 5 < 10) but not at byte 5.
    while (length < directory.size() && length + 5 < size) {
        size_t next = length + utf8_sequence_length(directory, length);
        // A sequence cut off at the end of the directory text is dropped rather than copied in
        // part.
        if (next > directory.size())
            break;
        length = next;
    }
    std::memcpy(buffer, directory.data(), length);
    buffer[length] = '\0';
    return buffer;
}

void split_path(const std::string& path, std::vector<std::string>& parts)
{
    size_t start = 0;
    // start runs one past the last slash. Empty runs from "//", a trailing "/" or an empty path
    // are skipped, so "//a/" gives just "a".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

void get_absolute_path_parts(const std::string& path, std::vector<std::string>& parts)
{
    std::vector<std::string> raw;
    if (path.empty() || path[0] != '/')
        split_path(current_directory(), raw);
    split_path(path, raw);

    std::vector<std::string> resolved;
    for (std::string& part : raw) {
        if (part == ".")
            continue;
        if (part == "..") {
            // A ".." with nothing left to remove is dropped, so "/a/../../b" resolves to the one
            // part "b".
            if (!resolved.empty())
                resolved.pop_back();
            continue;
        }
        resolved.push_back(std::move(part));
    }
    parts.insert(parts.end(), resolved.begin(), resolved.end());
}

void normalize_path(const std::string& path, std::string& out)
{
    std::vector<std::string> parts;
    get_absolute_path_parts(path, parts);
    // Appends to `out` without clearing it; no parts, as for "/..", gives "/".
    if (parts.empty()) {
        out += '/';
        return;
    }
    for (const std::string& part : parts) {
        out += '/';
        out += part;
    }
}
