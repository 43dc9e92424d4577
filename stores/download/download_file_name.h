#pragma once
// The file name a save dialog proposes for a video's title.

#include <string>

// The title with the characters that file systems or shells treat
// specially written as named entities ("/" as "&sol;", ":" as "&colon;"
// ...), control characters as "_", cut on a character boundary so that the
// name with ".flv" fits in 255 bytes, followed by ".flv".
std::string download_file_name(const std::string& title);
