#pragma once
// Text of a download row: wrapped in a box, cut where it does not fit.

#include "panes/download/download_row_layout.h"
#include "panes/video_list/text_wrap.h"

#include <cstdint>
#include <string>
#include <vector>
#include <wx/dc.h>

// Draws UTF-8 `text` from (x, y) in lines `spacing` apart, each at most
// `width` px wide and 127 bytes long, as many as fit in `height`; the rest
// is left out. Returns where each line was drawn.
std::vector<wxRect> wrap_text(wxDC& dc, int x, int y, int width, int height, const std::string& text,
                              const Line_Spacing& spacing = Line_Spacing());

// What a download has received of how much (-1 or 0: not announced).
struct Download_Counts {
    int64_t received = 0;
    int64_t length = 0;
};

// Draws the row at `row_y` in rows `width` wide: its title, its path and,
// unless `progress` is null, its progress, black on white. Returns where
// each text line was drawn.
std::vector<wxRect> draw_download_row(wxDC& dc, const Download_Row_Layout& layout, int row_y, int width,
                                      const std::string& title, const std::string& path,
                                      const Download_Counts* progress);
