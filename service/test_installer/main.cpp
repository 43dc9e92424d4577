// corvid-test-installer: what the stand-in's update host offers as the
// newer Corvid's installer. It installs nothing: it writes what it was
// started with to a trace file, so that a test or a person can see that
// Corvid started it and how, and exits.
//
// The trace goes to $CORVID_INSTALLER_TRACE, else to
// $HOME/corvid-installer-trace.txt.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

std::string trace_path()
{
    const char* path = std::getenv("CORVID_INSTALLER_TRACE");
    if (path && *path)
        return path;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/corvid-installer-trace.txt";
}

// What standard input is: "/dev/null", another file's name, or "closed".
std::string standard_input()
{
    char target[PATH_MAX];
    const ssize_t length = readlink("/proc/self/fd/0", target, sizeof target - 1);
    if (length < 0)
        return "closed";
    return std::string(target, static_cast<size_t>(length));
}

// The descriptors above 2 this program was given, as "3 7"; "none".
std::string other_descriptors()
{
    DIR* directory = opendir("/proc/self/fd");
    if (!directory)
        return "unknown";
    std::string list;
    while (dirent* entry = readdir(directory)) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || end == entry->d_name || descriptor <= 2 || descriptor == dirfd(directory))
            continue;
        list += (list.empty() ? "" : " ") + std::string(entry->d_name);
    }
    closedir(directory);
    return list.empty() ? "none" : list;
}

} // namespace

int main(int argc, char** argv)
{
    // Looked at before the trace file is opened, which takes a descriptor.
    const std::string input = standard_input();
    const std::string descriptors = other_descriptors();
    // Written beside, then renamed: whoever waits for the trace never
    // reads half of it.
    const std::string path = trace_path();
    const std::string partial = path + ".partial";
    FILE* trace = std::fopen(partial.c_str(), "w");
    if (!trace) {
        std::perror(partial.c_str());
        return 1;
    }
    std::fprintf(trace, "Corvid test installer ran\n");
    std::fprintf(trace, "argv[0]: %s\n", argc > 0 ? argv[0] : "");
    std::fprintf(trace, "arguments: %d\n", argc);
    std::fprintf(trace, "standard input: %s\n", input.c_str());
    std::fprintf(trace, "other descriptors: %s\n", descriptors.c_str());
    std::fprintf(trace, "own session: %s\n", getsid(0) == getpid() ? "yes" : "no");
    if (std::fclose(trace) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    std::printf("corvid-test-installer: wrote %s\n", path.c_str());
    return 0;
}
