#include "panes/download/download_progress.h"

#include "core/text/number_format.h"
#include "core/text/toolkit_text.h"

#include <cstdio>

namespace {

// Light at the edges, deep in the middle: band heights and colours from
// the top line down.
struct Bar_Band {
    int lines;
    unsigned char r, g, b;
};
const Bar_Band BAR_BANDS[] = {
    {1, 177, 210, 255}, {2, 145, 193, 255}, {2, 113, 175, 255}, {2, 81, 157, 255},
    {2, 49, 138, 255},  {2, 81, 157, 255},  {2, 113, 175, 255}, {2, 145, 193, 255},
    {1, 177, 210, 255},
};
const wxColour UNFILLED(144, 144, 144);

// Byte counts may pass what the formatter's 32 bits hold.
std::string count_text(int64_t value)
{
    const int64_t BILLION = 1000000000;
    char buffer[32];
    format_with_thousands(buffer, sizeof buffer, static_cast<int32_t>(value < BILLION ? value : value / BILLION));
    std::string text = buffer;
    if (value >= BILLION) {
        const int64_t rest = value % BILLION;
        snprintf(buffer, sizeof buffer, ",%03d,%03d,%03d", static_cast<int>(rest / 1000000),
                 static_cast<int>(rest / 1000 % 1000), static_cast<int>(rest % 1000));
        text += buffer;
    }
    return text;
}

// Brush only: an outline would be blended into its neighbours.
void fill(wxDC& dc, int x, int y, int width, int height, const wxColour& colour)
{
    if (width <= 0 || height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

} // namespace

int download_percent(int64_t received, int64_t length)
{
    if (length <= 0 || received <= 0)
        return 0;
    return static_cast<int>(received * 100 / length);
}

std::string download_progress_text(int64_t received, int64_t length)
{
    const std::string received_text = received < 1 ? "0" : count_text(received);
    const std::string length_text = length < 1 ? "(unknown)" : count_text(length);
    return received_text + " / " + length_text + " (" + std::to_string(download_percent(received, length)) + "%)";
}

std::string longest_progress_text()
{
    const int64_t most = 9999999999LL;
    return download_progress_text(most, most);
}

wxRect draw_download_progress(wxDC& dc, const Download_Row_Layout& layout, int row_y, int width,
                              int64_t received, int64_t length)
{
    const int bar_x = Download_Row_Layout::BAR_X;
    const int bar_top = row_y + Download_Row_Layout::BAR_TOP;
    const int bar_width = layout.bar_width(width);
    if (bar_width > 0) {
        const int percent = download_percent(received, length);
        const int filled = static_cast<int>(int64_t(percent) * bar_width / 100);
        int y = bar_top;
        for (const Bar_Band& band : BAR_BANDS) {
            fill(dc, bar_x, y, filled, band.lines, wxColour(band.r, band.g, band.b));
            y += band.lines;
        }
        fill(dc, bar_x + filled, bar_top, bar_width - filled, y - bar_top, UNFILLED);
    }
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    const wxString text = wx_string_from_utf8(download_progress_text(received, length));
    const wxPoint at(bar_x, row_y + layout.progress_text_top);
    dc.DrawText(text, at);
    return wxRect(at, dc.GetTextExtent(text));
}
