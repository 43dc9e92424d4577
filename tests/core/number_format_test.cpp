/*
 * Tests the thousands-separated number formatters. thousands_text turns a 64-bit value into text
 * with a comma before every group of three digits, and gives an empty string for negatives.
 * format_with_thousands writes the same text for a 32-bit value into a caller's buffer, cut to the
 * size it is given.
 */
#include "core/text/number_format.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fills the array with 'x' first so bytes the formatter did not write stay visible. size may be
// smaller than the array, to test cutting.
std::string formatted(int32_t value, size_t size = 32)
{
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    format_with_thousands(buffer, size, value);
    return buffer;
}

} // namespace

// The 32-bit formatter writes what the 64-bit one gives for the values
// it takes.
TEST(Number_Format, GroupsOfThreeDigits)
{
    struct Case {
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {2000, "2,000"},
        {1234, "1,234"},
        {1000123, "1,000,123"},
        {12345678, "12,345,678"},
        {1000000000, "1,000,000,000"},
        {INT32_MAX, "2,147,483,647"},
        {2147483648LL, "2,147,483,648"},
        {9999999999LL, "9,999,999,999"},
        {21474836480LL, "21,474,836,480"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {-1, ""},
        {INT32_MIN, ""},
        {INT64_MIN, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thousands_text(c.value), c.text) << c.value;
        // The 32-bit formatter is checked only for values that fit in int32_t; the rest rely on
        // thousands_text alone.
        if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
            EXPECT_EQ(formatted(static_cast<int32_t>(c.value)), c.text) << c.value;
        }
    }
}

TEST(Number_Format, CutToTheRoomThereIs)
{
    // The size counts the terminating zero: 4 bytes hold "12," plus the terminator, and 1 byte
    // holds only the terminator. "2,147,483,647" is 13 characters, so size 14 keeps it whole and
    // size 13 loses the last digit.
    EXPECT_EQ(formatted(12345, 4), "12,");
    EXPECT_EQ(formatted(12345, 1), "");
    EXPECT_EQ(formatted(2147483647, 14), "2,147,483,647");
    EXPECT_EQ(formatted(2147483647, 13), "2,147,483,64");
    EXPECT_EQ(formatted(0, 2), "0");

    // Nothing is written past the given size.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // With size 3 only "1," and the terminator are written, so byte 3 keeps its fill.
    format_with_thousands(buffer, 3, 1234567);
    EXPECT_STREQ(buffer, "1,");
    EXPECT_EQ(buffer[3], 'x');
    // Size zero writes nothing, not even a terminator, so the '1' from before stays.
    format_with_thousands(buffer, 0, 5);
    EXPECT_EQ(buffer[0], '1');
}
