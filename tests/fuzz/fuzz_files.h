#pragma once
// Files for the round-trip targets, in a directory of their own under
// /dev/shm when there is one (saves flush to disk on every run).

#include <string>

// The directory, made once per process and removed at its exit.
const std::string& fuzz_directory();

std::string read_whole_file(const std::string& path);
void write_whole_file(const std::string& path, const std::string& content);
