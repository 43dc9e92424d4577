#include "panes/video_list/dc_cell_surface.h"

#include "toolkit/brush_fill.h"
#include "toolkit/toolkit_text.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/settings.h>

wxColour cell_background()
{
    return wxColour(255, 255, 255);
}

wxColour cell_selection()
{
    return wxColour(240, 228, 112);
}

// A font description lets the font system substitute a face that is not
// installed.
wxFont cell_font()
{
    return wxFont(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxString::FromUTF8("Arial")));
}

void set_up_text(wxDC& dc, const wxFont& font)
{
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
}

void DC_Cell_Surface::fill(int width, int height, bool selected)
{
    fill_with_brush(dc, wxRect(0, 0, width, height), selected ? cell_selection() : cell_background());
}

// One measure of the whole text: a text of malformed UTF-8 has one
// replacement character for each byte that starts no character, just as
// many characters as the wrapping counts.
std::vector<int> DC_Cell_Surface::character_edges(const std::string& text)
{
    wxArrayInt widths;
    if (text.empty() || !dc.GetPartialTextExtents(wx_string_from_utf8(text), widths))
        return std::vector<int>();
    return std::vector<int>(widths.begin(), widths.end());
}

int DC_Cell_Surface::text_height(const std::string& text)
{
    const int font_height = dc.GetCharHeight();
    return text.empty() ? font_height : std::max(font_height, dc.GetTextExtent(wx_string_from_utf8(text)).y);
}

void DC_Cell_Surface::draw_text(int x, int y, const std::string& text)
{
    dc.DrawText(wx_string_from_utf8(text), x, y);
}

void DC_Cell_Surface::draw_bitmap(int x, int y, const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, x, y, true);
}
