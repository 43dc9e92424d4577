/*
 * Keeps a copy of the command line in a never-destroyed vector, so it stays readable while the
 * process exits. main fills it through keep_process_arguments before other code reads it. The
 * running program's file is found by reading the /proc/self/exe link.
 */
#include "core/os/process_arguments.h"

#include <unistd.h>

namespace {

std::vector<std::string>& arguments()
{
    static auto* kept = new std::vector<std::string>;
    return *kept;
}

} // namespace

void keep_process_arguments(int argc, char** argv)
{
    arguments().assign(argv, argv + argc);
}

const std::vector<std::string>& get_process_arguments()
{
    return arguments();
}

std::string program_file_path()
{
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return std::string();
        // readlink neither adds a terminating null nor reports a cut, so a result that fills the
        // whole buffer may be cut. The buffer doubles (256, then 512, and so on) and the read
        // repeats until the result fits with room to spare.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
