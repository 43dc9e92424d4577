#include "panes/download/download_progress.h"

#include "core/text/number_format.h"
#include "core/text/toolkit_text.h"
#include "toolkit/progress_bar.h"

#include <cstdio>

static_assert(Download_Row_Layout::BAR_HEIGHT == PROGRESS_BAR_HEIGHT, "the row leaves the bar its height");

namespace {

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
        draw_progress_bar(dc, bar_x, bar_top, bar_width, static_cast<int>(int64_t(percent) * bar_width / 100));
    }
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    const wxString text = wx_string_from_utf8(download_progress_text(received, length));
    const wxPoint at(bar_x, row_y + layout.progress_text_top);
    dc.DrawText(text, at);
    return wxRect(at, dc.GetTextExtent(text));
}
