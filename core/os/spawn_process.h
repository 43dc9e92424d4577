#pragma once
// Starting another program. The program gets an argument vector (never a
// joined command line) and exactly the descriptors named here: whatever
// else this process has open stays behind.

#include <string>
#include <sys/types.h>
#include <vector>

struct Spawn_Request {
    std::string path;                    // the program to run
    std::vector<std::string> arguments;  // argv, argv[0] included
    // The child's environment as "NAME=value" texts; unset means ours.
    const std::vector<std::string>* environment = nullptr;
    // Descriptors that become the child's 0, 1 and 2; -1 means /dev/null.
    int input = -1;
    int output = -1;
    int error = -1;
    bool new_session = false; // the child leads a session of its own
};

// The child's process id, or -1 with errno set when it could not start.
pid_t spawn_process(const Spawn_Request& request);

// The last component of `path`: what follows its last "/".
std::string path_base_name(const std::string& path);
