#pragma once
// Counts shown to the user, with "," between groups of three digits.

#include <cstddef>
#include <cstdint>
#include <string>

// "1,000,123"; zero gives "0", a negative value the empty text.
std::string thousands_text(int64_t value);

// Writes thousands_text(value) into `buffer` of `size` bytes, cut to the
// room there is; it always ends with a NUL (nothing is written when
// `size` is 0).
void format_with_thousands(char* buffer, size_t size, int32_t value);
