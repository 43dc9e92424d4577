#pragma once
// Process-wide directories and path helpers. Paths are POSIX: "/" separates
// parts and an absolute path starts with "/". No helper changes a path's
// bytes or cuts it short.

#include <cstddef>
#include <string>
#include <vector>

// The configuration directory: "config" until start-up sets it once, before
// any thread starts. Never freed, so threads may read it until the very end.
extern const char* config_directory;
void set_config_directory(const std::string& path);

// The program file's path; files next to it are found through it.
void set_application_path(const std::string& path);

// Appends `name` placed next to the program file to `found` when that names
// an existing regular file. Nothing when the application path has no "/".
void find_application_file(const std::string& name, std::vector<std::string>& found);

// The current directory, whole; empty when it cannot be read.
std::string current_directory();

// The current directory as UTF-8 in `buffer`, cut on a character boundary
// when it does not fit (it stops once fewer than six bytes are left). Null,
// with the buffer untouched, when the directory cannot be read.
char* get_current_directory_utf8(char* buffer, size_t size);

// Appends every non-empty run of bytes between "/" to `parts`.
void split_path(const std::string& path, std::vector<std::string>& parts);

// Appends the parts of the absolute path with "." and ".." resolved
// textually (links are not followed). ".." at the root stays at the root.
void get_absolute_path_parts(const std::string& path, std::vector<std::string>& parts);

// Appends the absolute, resolved path to `out` ("/" for the root).
void normalize_path(const std::string& path, std::string& out);
