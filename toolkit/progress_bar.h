#pragma once
// The progress bar of the control bar and of the download rows: the part
// done in a blue that is light at the edges and deep in the middle, the
// rest grey.

#include <wx/dc.h>

constexpr int PROGRESS_BAR_HEIGHT = 16;

// `filled` pixels of the bar's `length` in blue, from (x, top) down
// PROGRESS_BAR_HEIGHT rows; `filled` is taken within 0 and `length`.
void draw_progress_bar(wxDC& dc, int x, int top, int length, int filled);
