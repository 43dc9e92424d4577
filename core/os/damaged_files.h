#pragma once
// Files the program could not read whole. A write that would replace such
// a file first copies its bytes aside, so whatever the program could not
// read is never lost; a file whose bytes could not be read at all is never
// replaced.

#include <map>
#include <optional>
#include <string>

class Damaged_Files {
public:
    // The file at `path` was read but did not parse: these are its bytes.
    void keep_copy(const std::string& path, const std::string& content);
    // The file at `path` exists but its bytes could not be read.
    void refuse(const std::string& path);

    // Call before replacing the file at `path`. Copies a kept file aside
    // (once) under the first free name of `path`.bad, `path`.bad.1, ...
    // False when the write must not go on: the file is refused, or its
    // copy could not be written.
    bool ready_to_replace(const std::string& path);

private:
    // Bytes still to copy aside; nullopt for a refused file.
    std::map<std::string, std::optional<std::string>> pending;
};
