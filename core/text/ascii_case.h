#pragma once
// Comparisons that ignore the case of ASCII letters only, whatever the
// locale says.

#include <cstddef>

inline char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the two zero-terminated texts are equal ignoring ASCII case.
inline bool ascii_equal_ignoring_case(const char* a, const char* b)
{
    for (; *a && ascii_lower(*a) == ascii_lower(*b); ++a, ++b) {
    }
    return *a == *b || ascii_lower(*a) == ascii_lower(*b);
}

// True when the first `length` bytes of `text` equal `prefix` (which is
// `length` bytes long) ignoring ASCII case.
inline bool ascii_prefix_ignoring_case(const char* text, const char* prefix, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (ascii_lower(text[i]) != ascii_lower(prefix[i]))
            return false;
    }
    return true;
}
