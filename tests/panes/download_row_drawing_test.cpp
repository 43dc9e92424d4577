/*
 * Tests the download row's drawing by rendering it into an in-memory bitmap and reading the pixels
 * back. It checks the progress text with 64-bit sizes, the bar's per-line colours and filled
 * share, and that the bar disappears on narrow canvases. It also checks that text wraps inside a
 * bounded box. Every drawing starts on white, so any non-white pixel counts as ink.
 */
#include "panes/download/download_progress.h"
#include "panes/download/download_row_text.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

struct Rgb {
    unsigned char r, g, b;
    // Equality and the stream operator below let EXPECT_EQ compare pixels and print a failing one
    // as "(r,g,b)".
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

const Rgb WHITE{255, 255, 255};
const Rgb GREY{144, 144, 144};
// The bar's sixteen lines from the top, light edges to a deep middle.
const Rgb BAR_LINES[16] = {
    {177, 210, 255}, {145, 193, 255}, {145, 193, 255}, {113, 175, 255}, {113, 175, 255},
    {81, 157, 255},  {81, 157, 255},  {49, 138, 255},  {49, 138, 255},  {81, 157, 255},
    {81, 157, 255},  {113, 175, 255}, {113, 175, 255}, {145, 193, 255}, {145, 193, 255},
    {177, 210, 255},
};

// One row's progress drawn on a white bitmap as wide as the canvas.
wxImage drawn_row(int canvas_width, int64_t received, int64_t length)
{
    wxBitmap bitmap(canvas_width, 51, 24);
    {
        // The DC lives in its own block so it lets go of the bitmap before ConvertToImage reads
        // it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(*wxNORMAL_FONT);
        // The row is drawn at top 0 with a default layout, so the bar's coordinates below are
        // absolute.
        draw_download_progress(dc, Download_Row_Layout(), 0, canvas_width, received, length);
    }
    return bitmap.ConvertToImage();
}

Rgb pixel(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// The bounds are inclusive, and the scan returns at the first non-white pixel.
bool has_ink(const wxImage& image, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (!(pixel(image, x, y) == WHITE))
                return true;
    return false;
}

} // namespace

TEST(Download_Progress, TextAndPercentInSixtyFourBits)
{
    struct Case {
        int64_t received, length;
        const char* text;
    };
    // The percent is truncated, not rounded: 1999999 of 2000000 gives 99, and 3000000000 of
    // 4000000007 gives 74. A length of -1 or 0 prints "(unknown)" with 0%, and a negative received
    // count prints as 0.
    const Case cases[] = {
        {500000, 2000000, "500,000 / 2,000,000 (25%)"},
        {1999999, 2000000, "1,999,999 / 2,000,000 (99%)"},
        {18000000, 30000000, "18,000,000 / 30,000,000 (60%)"},
        {30000000, 50000000, "30,000,000 / 50,000,000 (60%)"},
        {3000000000LL, 4000000007LL, "3,000,000,000 / 4,000,000,007 (74%)"},
        {0, 2000000, "0 / 2,000,000 (0%)"},
        {12345, -1, "12,345 / (unknown) (0%)"},
        {0, 0, "0 / (unknown) (0%)"},
        {-5, 100, "0 / 100 (0%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(download_progress_text(c.received, c.length), c.text);
}

TEST(Download_Progress, TheBarFillsItsShareInBands)
{
    struct Case {
        const char* name;
        int64_t received, length;
        int filled; // px of the 400-px bar
    };
    const Case cases[] = {
        {"a quarter", 500000, 2000000, 100},
        {"60 % of 50 MB", 30000000, 50000000, 240},
        {"no size announced", 700000, -1, 0},
        {"all of it", 2000000, 2000000, 400},
    };
    const int width = 990; // bar from x 440 to x 839
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage image = drawn_row(width, c.received, c.length);
        for (int line = 0; line < 16; ++line) {
            const int y = 3 + line;
            // For "a quarter", filled is 100, so columns 440 and 539 take the line's colour, while
            // 540 and 839 are grey. A case with no fill skips this check; a full bar skips the
            // grey one.
            if (c.filled > 0) {
                EXPECT_EQ(pixel(image, 440, y), BAR_LINES[line]) << "line " << line;
                EXPECT_EQ(pixel(image, 440 + c.filled - 1, y), BAR_LINES[line]) << "line " << line;
            }
            if (c.filled < 400) {
                EXPECT_EQ(pixel(image, 440 + c.filled, y), GREY) << "line " << line;
                EXPECT_EQ(pixel(image, 839, y), GREY) << "line " << line;
            }
            EXPECT_EQ(pixel(image, 439, y), WHITE);
            EXPECT_EQ(pixel(image, 840, y), WHITE);
        }
        EXPECT_EQ(pixel(image, 500, 2), WHITE);
        EXPECT_EQ(pixel(image, 500, 19), WHITE);
        // The progress text sits below the bar, in rows 20 to 35.
        EXPECT_TRUE(has_ink(image, 440, 20, 600, 35)); // the text line
    }
}

TEST(Download_Progress, ANarrowCanvasGetsTheTextButNoBar)
{
    for (int width : {590, 560}) {
        const wxImage image = drawn_row(width, 500000, 2000000);
        // At these widths no pixel is inked above row 20 from x 440 onward, yet the text still
        // appears.
        EXPECT_FALSE(has_ink(image, 440, 0, width - 1, 19)) << width;
        EXPECT_TRUE(has_ink(image, 440, 20, width - 1, 35)) << width;
    }
}

TEST(Download_Row_Text, LongTextWrapsIntoThreeLinesOfItsBox)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "wrapped words ";
    wxBitmap bitmap(400, 100, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(*wxNORMAL_FONT);
        // The box starts at x 5, y 3 and is 200 wide and 44 high.
        wrap_text(dc, 5, 3, 200, 44, text);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int line = 0; line < 3; ++line)
        EXPECT_TRUE(has_ink(image, 5, 3 + 14 * line, 205, 3 + 14 * line + 11)) << line;
    EXPECT_FALSE(has_ink(image, 206, 0, 399, 99));  // never past its width
    // Nothing is drawn from y 47 down: the box's height leaves room for only three lines.
    EXPECT_FALSE(has_ink(image, 0, 3 + 14 * 3 + 2, 399, 99)); // no fourth line
}
