#pragma once
// Keeping the bytes of a file that is about to be replaced.

#include <string>

// Writes `content` beside `path` under the first free name of
// `path`.bad, `path`.bad.1, `path`.bad.2 ... so that no earlier copy is
// lost. False when no copy could be written.
bool copy_aside(const std::string& path, const std::string& content);
