/*
 * Formats non-negative counts with a comma before every group of three digits counted from the
 * right: thousands_text builds the text, and format_with_thousands copies it, cut short if needed,
 * into a caller's NUL-terminated buffer.
 */
#include "core/text/number_format.h"

#include <algorithm>
#include <cstring>

std::string thousands_text(int64_t value)
{
    if (value < 0)
        return std::string();
    const std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit (other than the first) where the digits from i to the end
        // number a multiple of three: for 1234567 (7 digits), i = 1 and i = 4 leave 6 and 3
        // digits, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

void format_with_thousands(char* buffer, size_t size, int32_t value)
{
    if (!buffer || size == 0)
        return;
    const std::string text = thousands_text(value);
    // One byte is kept for the NUL, so with size 4 the text 1,234 becomes 1,2.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
