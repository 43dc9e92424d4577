#include "client/video_entry.h"
#include "core/text/utf8.h"
#include "panes/video_list/cell_texts.h"
#include "panes/video_list/text_wrap.h"
#include "panes/video_list/video_list_panel.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every character is 1 pixel wide per byte: a three-byte character is 3
// wide, so the tests see exactly where lines break.
std::vector<int> byte_edges(const std::string& text)
{
    std::vector<int> edges;
    for (size_t pos = 0; pos < text.size(); pos += utf8_sequence_length(text, pos))
        edges.push_back(static_cast<int>(pos + utf8_sequence_length(text, pos)));
    return edges;
}

std::vector<std::string> texts_of(const std::vector<Wrapped_Line>& lines)
{
    std::vector<std::string> texts;
    for (const Wrapped_Line& line : lines)
        texts.push_back(line.text);
    return texts;
}

} // namespace

TEST(Text_Wrap, LinesBreakBetweenCharactersOnly)
{
    // "日本語の動画" in six three-byte characters; 7 pixels hold two.
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x8B\x95\xE7\x94\xBB";
    const auto lines = wrap_text_lines(cjk, 7, 42, byte_edges(cjk));
    ASSERT_EQ(texts_of(lines), (std::vector<std::string>{cjk.substr(0, 6), cjk.substr(6, 6), cjk.substr(12, 6)}));
    for (const Wrapped_Line& line : lines)
        EXPECT_TRUE(utf8_is_valid(line.text));
    EXPECT_EQ(lines[0].top, 0);
    EXPECT_EQ(lines[1].top, 14);
    EXPECT_EQ(lines[2].top, 28);

    // A width that holds one and a half characters still never splits one.
    for (const Wrapped_Line& line : wrap_text_lines(cjk, 5, 42, byte_edges(cjk)))
        EXPECT_EQ(line.text.size(), 3u);
}

TEST(Text_Wrap, TheFieldHeightDecidesTheLines)
{
    struct Case {
        int height;
        std::vector<std::string> lines;
    };
    const std::string text = "abcdefghijklmnop";
    const Case cases[] = {
        {14, {"abcd"}},                         // one line: the part that fits
        {25, {"abcd"}},                         // no room for a second 12-pixel line
        {26, {"abcd", "efgh"}},
        {42, {"abcd", "efgh", "ijkl"}},         // the title field: three at most
        {100, {"abcd", "efgh", "ijkl", "mnop"}}, // the whole text
        {11, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts_of(wrap_text_lines(text, 4, c.height, byte_edges(text))), c.lines) << c.height;

    EXPECT_EQ(texts_of(wrap_text_lines("short", 100, 14, byte_edges("short"))), std::vector<std::string>{"short"});
    EXPECT_TRUE(wrap_text_lines("", 100, 42, {}).empty());
}

TEST(Text_Wrap, ALineNeverPassesTheByteCap)
{
    // Two-byte characters: 63 of them fill 126 bytes, the 64th would pass 127.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "\xC3\xA9";
    auto lines = wrap_text_lines(text, 10000, 14, byte_edges(text));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.size(), 126u);
    EXPECT_TRUE(utf8_is_valid(lines[0].text));

    const std::string long_text(300, 'x');
    lines = wrap_text_lines(long_text, 10000, 42, byte_edges(long_text));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, std::string(WRAP_LINE_MAX, 'x'));
}

TEST(Text_Wrap, ACharacterWiderThanTheFieldStandsAlone)
{
    const std::string wide = "\xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(texts_of(wrap_text_lines(wide, 2, 42, byte_edges(wide))),
              (std::vector<std::string>{"\xE6\x97\xA5", "\xE6\x9C\xAC"}));
}

TEST(Cell_Texts, NumbersAsTheCellShowsThem)
{
    struct Case {
        int32_t duration, view_count, rating;
        const char* duration_text;
        const char* views_text;
        const char* rating_text;
    };
    const Case cases[] = {
        {59, 1234, 5, "00:59", "View: 1,234", "Rating: 0.05"},
        {0, 0, 0, "00:00", "View: 0", "Rating: 0.00"},
        {4500, 1000123, 437, "75:00", "View: 1,000,123", "Rating: 4.37"},
        {61, 999, 500, "01:01", "View: 999", "Rating: 5.00"},
    };
    for (const Case& c : cases) {
        Video_Entry entry;
        entry.duration = c.duration;
        entry.view_count = c.view_count;
        entry.rating = c.rating;
        entry.author_name = "someone";
        const Cell_Texts texts = cell_texts_of(entry);
        EXPECT_EQ(texts.duration, c.duration_text);
        EXPECT_EQ(texts.views, c.views_text);
        EXPECT_EQ(texts.rating, c.rating_text);
        EXPECT_EQ(texts.author, "Author: someone");
    }
}

TEST(Cell_Texts, ALongAuthorIsCutOnACharacterBoundary)
{
    Video_Entry entry;
    for (int i = 0; i < 60; ++i)
        entry.author_name += "\xE6\x97\xA5"; // "Author: " is 8 bytes; 39 characters fit in 127
    const std::string author = cell_texts_of(entry).author;
    EXPECT_EQ(author.size(), 8u + 39 * 3);
    EXPECT_TRUE(utf8_is_valid(author));
}

TEST(Page_Chooser, PagesForATotal)
{
    struct Case {
        int total, pages;
    };
    // Only pages that hold results: a full last page is not followed by an empty one.
    for (const Case& c : {Case{0, 0}, Case{-5, 0}, Case{1, 1}, Case{49, 1}, Case{50, 1}, Case{51, 2},
                          Case{100, 2}, Case{101, 3}, Case{120, 3}, Case{INT_MAX, 42949673}})
        EXPECT_EQ(page_count_for(c.total), c.pages) << c.total;
}
