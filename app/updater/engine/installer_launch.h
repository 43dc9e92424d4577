#pragma once
// Starting the downloaded installer as a program of its own.

#include <string>

// Runs the file at `path` with its base name as the only argument, in a
// session of its own, standard input from /dev/null, this program's
// standard output and error, and no other descriptor. False when it could
// not start.
bool launch_installer(const std::string& path);
