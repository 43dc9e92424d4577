#pragma once
// Replacing a file without ever destroying its only copy.

#include <string>

// Writes `content` to a new file in the same directory as `path`, checks
// every write, the flush to disk and the close, then renames it over
// `path` and flushes the directory. The new file has the old one's
// permissions from its creation on. False when any step up to the rename
// fails; `path` is then left as it was and the new file is removed.
bool write_file_atomically(const std::string& path, const std::string& content);

// Removes from `directory` what write_file_atomically leaves behind when
// its process dies mid-way: files named "NAME.tmp-PID-N" whose process PID
// no longer runs (or is this process, whose earlier namesake it must have
// been: call it before this process saves). Every other entry stays.
void remove_leftover_temporaries(const std::string& directory);
