#include "core/text/utf8.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Utf8, CutKeepsWholeCharacters)
{
    struct Case {
        std::string text;
        size_t max;
        std::string cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\xA9", 2, "a"},                 // é
        {"\xE6\x97\xA5\xE6\x9C\xAC", 5, "\xE6\x97\xA5"}, // 日本
        {"\xE6\x97\xA5\xE6\x9C\xAC", 3, "\xE6\x97\xA5"},
        {"\xF0\x9F\x98\x80x", 3, ""},          // a 4-byte character
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
        {"ab\x80\x80\x80\x80", 4, "ab\x80\x80"}, // not UTF-8: a plain byte cut
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8_cut(c.text, c.max), c.cut) << c.text << " / " << c.max;
}

TEST(Utf8, ValidityAndSanitizing)
{
    struct Case {
        std::string text;
        bool valid;
        std::string sanitized;
    } cases[] = {
        {"plain", true, "plain"},
        {"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", true, "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"a\xFC" "b", false, "a\xEF\xBF\xBD" "b"},
        {"a\x80", false, "a\xEF\xBF\xBD"},
        {"\xE6\x97", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},   // cut off
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},   // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"\xF4\x90\x80\x80", false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_is_valid(c.text), c.valid) << c.text;
        EXPECT_EQ(utf8_sanitize(c.text), c.sanitized) << c.text;
        EXPECT_TRUE(utf8_is_valid(utf8_sanitize(c.text)));
    }
}

TEST(Utf8, PiecesGatheredUpToALimit)
{
    // Pieces as a parser hands them over, into a text of at most 6 bytes.
    const char* pieces[] = {"abc", "d", "\xE6\x97\xA5", "e", "f"};
    std::string text;
    bool was_cut = false;
    for (const char* piece : pieces)
        text.append(piece, bounded_piece_length(piece, std::strlen(piece), text.size(), 6, was_cut));
    EXPECT_EQ(text, "abcd") << "nothing after the cut character is glued on";
    EXPECT_TRUE(was_cut);

    text.clear();
    was_cut = false;
    for (const char* piece : {"ab", "\xE6\x97\xA5", "c"})
        text.append(piece, bounded_piece_length(piece, std::strlen(piece), text.size(), 6, was_cut));
    EXPECT_EQ(text, "ab\xE6\x97\xA5" "c");
    EXPECT_FALSE(was_cut);

    // A piece dropped because the text is full cuts it too.
    text.clear();
    was_cut = false;
    for (const char* piece : {"abcdef", "g"})
        text.append(piece, bounded_piece_length(piece, std::strlen(piece), text.size(), 6, was_cut));
    EXPECT_EQ(text, "abcdef");
    EXPECT_TRUE(was_cut);
}
