#pragma once
// Text of a download row: wrapped in a box, cut where it does not fit.

#include <string>
#include <wx/dc.h>

// Draws UTF-8 `text` from (x, y) in lines of 12 px, 14 px apart, each at
// most `width` px wide and 127 bytes long, as many as fit in `height`;
// the rest is left out.
void wrap_text(wxDC& dc, int x, int y, int width, int height, const std::string& text);
