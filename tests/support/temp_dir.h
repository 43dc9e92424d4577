#pragma once
// A fresh directory under $TMPDIR (or /tmp), removed with its contents.

#include <string>

class Temp_Dir {
public:
    Temp_Dir();
    ~Temp_Dir();
    Temp_Dir(const Temp_Dir&) = delete;
    Temp_Dir& operator=(const Temp_Dir&) = delete;

    const std::string& path() const { return dir; }
    std::string operator/(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// Writes `content` to `path`; false when it cannot.
bool write_file(const std::string& path, const std::string& content);
// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
bool path_exists(const std::string& path);
