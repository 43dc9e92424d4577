/*
 * Paints onto a white 40 x 24 bitmap and compares every pixel with the colour expected there,
 * checking two things: that fill_with_brush covers exactly its rectangle and paints nothing for a
 * zero or negative size, and that draw_progress_bar keeps its blue part inside the bar's length
 * whatever fill value it is given.
 */
#include "toolkit/brush_fill.h"
#include "toolkit/progress_bar.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

const wxColour WHITE(255, 255, 255);
const wxColour GREY(144, 144, 144);
// The bar's expected colours: EDGE_BLUE on its top and bottom rows, DEEP_BLUE on the middle row
// (row 10), and GREY wherever the bar is not filled.
const wxColour EDGE_BLUE(177, 210, 255);
const wxColour DEEP_BLUE(49, 138, 255);

// What `draw` leaves on a white bitmap of 40 x 24.
wxImage drawn(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(40, 24, 24);
    {
        // The DC lives in its own block so that it lets go of the bitmap before ConvertToImage
        // reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The pixels of `image` inside `area` are `inside`, all others white.
void expect_only(const wxImage& image, const wxRect& area, const wxColour& inside)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ASSERT_EQ(pixel(image, x, y), area.Contains(x, y) ? inside : WHITE) << x << "," << y;
}

} // namespace

TEST(Painters, ABrushFillCoversExactlyItsArea)
{
    const wxColour yellow(240, 228, 112);
    expect_only(drawn([&](wxDC& dc) { fill_with_brush(dc, wxRect(3, 4, 10, 5), yellow); }),
                wxRect(3, 4, 10, 5), yellow);
    // Zero width, zero height and negative width must each leave the bitmap all white; wxRect() is
    // empty, so expect_only demands white everywhere.
    for (const wxRect& empty : {wxRect(3, 4, 0, 5), wxRect(3, 4, 10, 0), wxRect(3, 4, -2, 5)}) {
        SCOPED_TRACE(empty.width);
        expect_only(drawn([&](wxDC& dc) { fill_with_brush(dc, empty, yellow); }), wxRect(), WHITE);
    }
}

TEST(Painters, TheProgressBarStaysInItsLengthWhateverIsFilled)
{
    struct Case {
        int filled;
        int blue_columns; // from the bar's left
    } cases[] = {{0, 0}, {7, 7}, {20, 20}, {25, 20}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filled);
        const wxImage image = drawn([&](wxDC& dc) { draw_progress_bar(dc, 5, 2, 20, c.filled); });
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool in_bar = x >= 5 && x < 25;
            const bool blue = in_bar && x < 5 + c.blue_columns;
            // The bar is drawn at y 2 and is PROGRESS_BAR_HEIGHT rows tall, so it spans rows 2 to
            // 1 + PROGRESS_BAR_HEIGHT; rows 1 and 2 + PROGRESS_BAR_HEIGHT just outside it must
            // stay white.
            ASSERT_EQ(pixel(image, x, 1), WHITE) << x;
            ASSERT_EQ(pixel(image, x, 2), blue ? EDGE_BLUE : in_bar ? GREY : WHITE) << x;
            ASSERT_EQ(pixel(image, x, 10), blue ? DEEP_BLUE : in_bar ? GREY : WHITE) << x;
            ASSERT_EQ(pixel(image, x, 1 + PROGRESS_BAR_HEIGHT), blue ? EDGE_BLUE : in_bar ? GREY : WHITE)
                << x;
            ASSERT_EQ(pixel(image, x, 2 + PROGRESS_BAR_HEIGHT), WHITE) << x;
        }
    }
    // A bar of length 0 draws nothing, even with 10 filled.
    expect_only(drawn([](wxDC& dc) { draw_progress_bar(dc, 5, 2, 0, 10); }), wxRect(), WHITE);
}
