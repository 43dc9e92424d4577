#pragma once
// The progress part of a download row: a banded bar and a text line.

#include "panes/download/download_row_layout.h"

#include <cstdint>
#include <string>
#include <wx/dc.h>

// Whole percent of `length` that `received` is; 0 while either is unknown.
int download_percent(int64_t received, int64_t length);

// "500,000 / 2,000,000 (25%)"; "(unknown)" stands for a size not announced.
std::string download_progress_text(int64_t received, int64_t length);

// The longest progress text a download shows.
std::string longest_progress_text();

// Draws the progress of the row at `row_y` in rows `width` wide: the bar
// from x 440 to the layout's room for the buttons (none when there is no
// room), the text below it. Uses the DC's font. Returns where the text
// was drawn.
wxRect draw_download_progress(wxDC& dc, const Download_Row_Layout& layout, int row_y, int width,
                              int64_t received, int64_t length);
