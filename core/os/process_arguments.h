#pragma once
// The process's own command line, kept by main before the toolkit sees (and
// edits) argv. Arguments are UTF-8 bytes as the system passed them.

#include <string>
#include <vector>

void keep_process_arguments(int argc, char** argv);
const std::vector<std::string>& get_process_arguments();

// The running program file, from /proc/self/exe; empty when unreadable.
std::string program_file_path();
