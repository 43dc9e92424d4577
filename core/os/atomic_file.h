#pragma once
// Replacing a file without ever destroying its only copy.

#include <string>

// Writes `content` to a new file in the same directory as `path`, checks
// every write, the flush to disk and the close, then renames it over
// `path`. False when any step fails; `path` is then left as it was and the
// new file is removed.
bool write_file_atomically(const std::string& path, const std::string& content);
