#pragma once
// Solid areas drawn with the brush alone: an outline, even of the same
// colour, would blend its edge pixels with what lay there before on a
// cairo DC.

#include <wx/dc.h>

// Fills `area` with `colour`; nothing for an empty area. The DC keeps the
// brush and the transparent pen.
void fill_with_brush(wxDC& dc, const wxRect& area, const wxColour& colour);
