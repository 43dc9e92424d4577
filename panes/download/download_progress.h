#pragma once
// The progress part of a download row: a banded bar and a text line.

#include <cstdint>
#include <string>
#include <wx/dc.h>

// Whole percent of `length` that `received` is; 0 while either is unknown.
int download_percent(int64_t received, int64_t length);

// "500,000 / 2,000,000 (25%)"; "(unknown)" stands for a size not announced.
std::string download_progress_text(int64_t received, int64_t length);

// Draws the progress of the row at `row_y` on a canvas `canvas_width`
// wide: the bar from x 440 to 150 px short of the right edge (none when
// there is no room), the text below it. Uses the DC's font.
void draw_download_progress(wxDC& dc, int row_y, int canvas_width, int64_t received,
                            int64_t length);
