#pragma once
// Case-insensitive matching of titles: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals fold to small letters; other text (CJK, for
// one) matches as it is.

#include <string>

// `text` (UTF-8) with those capitals replaced by their small letters.
std::string fold_case(const std::string& text);
