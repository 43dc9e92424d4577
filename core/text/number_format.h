#pragma once
// Counts shown to the user, with "," between groups of three digits.

#include <cstddef>
#include <cstdint>

// Writes the text of `value` into `buffer` of `size` bytes: "1,000,123".
// Zero gives "0"; a negative value gives the empty text. The text is cut
// to the room there is and always ends with a NUL (nothing is written when
// `size` is 0).
void format_with_thousands(char* buffer, size_t size, int32_t value);
