/*
 * Fills a rectangle with one solid brush and no outline, and skips empty rectangles.
 */
#include "toolkit/brush_fill.h"

#include <wx/brush.h>
#include <wx/pen.h>

void fill_with_brush(wxDC& dc, const wxRect& area, const wxColour& colour)
{
    if (area.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(area);
}
