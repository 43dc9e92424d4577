/*
 * Draws the bar as two kinds of fill: each blue band paints its own rows across only the first
 * `filled` pixels, then one grey fill covers the rest of the bar's full height.
 */
#include "toolkit/progress_bar.h"

#include "toolkit/brush_fill.h"

#include <algorithm>

namespace {

// Bands of the filled part from the top row down.
struct Bar_Band {
    int rows;
    unsigned char red, green, blue;
};
constexpr Bar_Band FILLED_BANDS[] = {
    {1, 177, 210, 255}, {2, 145, 193, 255}, {2, 113, 175, 255}, {2, 81, 157, 255},
    {2, 49, 138, 255},  {2, 81, 157, 255},  {2, 113, 175, 255}, {2, 145, 193, 255},
    {1, 177, 210, 255},
};

constexpr int rows_of_bands()
{
    int rows = 0;
    for (const Bar_Band& band : FILLED_BANDS)
        rows += band.rows;
    return rows;
}
// The band rows add up to 1 + 7×2 + 1 = 16, so any change to a band or to the height must keep
// them equal.
static_assert(rows_of_bands() == PROGRESS_BAR_HEIGHT, "the bands fill the bar's height");
const wxColour UNFILLED(144, 144, 144);

} // namespace

void draw_progress_bar(wxDC& dc, int x, int top, int length, int filled)
{
    if (length <= 0)
        return;
    // Filled 150 of length 100 becomes 100, so the grey fill gets width 0 and fill_with_brush
    // skips it.
    filled = std::clamp(filled, 0, length);
    int y = top;
    for (const Bar_Band& band : FILLED_BANDS) {
        fill_with_brush(dc, wxRect(x, y, filled, band.rows), wxColour(band.red, band.green, band.blue));
        y += band.rows;
    }
    fill_with_brush(dc, wxRect(x + filled, top, length - filled, PROGRESS_BAR_HEIGHT), UNFILLED);
}
