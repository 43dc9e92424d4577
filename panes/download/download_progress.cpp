/*
 * Turns a worker's byte counts into a whole percent, a text line with thousands separators, and a
 * bar fill width, and draws the bar and text at the layout's fixed places.
 */
#include "panes/download/download_progress.h"

#include "core/text/number_format.h"
#include "toolkit/progress_bar.h"
#include "toolkit/toolkit_text.h"

static_assert(Download_Row_Layout::BAR_HEIGHT == PROGRESS_BAR_HEIGHT, "the row leaves the bar its height");

int download_percent(int64_t received, int64_t length)
{
    if (length <= 0 || received <= 0)
        return 0;
    // Integer division truncates: 1,999 of 2,000 gives 99.
    return static_cast<int>(received * 100 / length);
}

std::string download_progress_text(int64_t received, int64_t length)
{
    const std::string received_text = received < 1 ? "0" : thousands_text(received);
    const std::string length_text = length < 1 ? "(unknown)" : thousands_text(length);
    return received_text + " / " + length_text + " (" + std::to_string(download_percent(received, length)) + "%)";
}

std::string longest_progress_text()
{
    // Ten-digit counts on both sides at 100% give the widest text measure_rows reserves room for.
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
        // The product is taken in 64 bits; for example, 25% of a 200 px bar fills 50 px.
        draw_progress_bar(dc, bar_x, bar_top, bar_width, static_cast<int>(int64_t(percent) * bar_width / 100));
    }
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    // The solid background paints white under the text, so a shorter new text covers the old one.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    const wxString text = wx_string_from_utf8(download_progress_text(received, length));
    const wxPoint at(bar_x, row_y + layout.progress_text_top);
    dc.DrawText(text, at);
    return wxRect(at, dc.GetTextExtent(text));
}
