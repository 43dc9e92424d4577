#pragma once
// A result cell drawn on a toolkit DC whose origin is the cell's corner.

#include "panes/video_list/cell_painter.h"

#include <wx/colour.h>

class wxDC;
class wxFont;

// The cells' background and the selected cell's.
wxColour cell_background();
wxColour cell_selection();

// The texts' font: "Arial" at the default size.
wxFont cell_font();
// Sets `font`, black text and a transparent text background.
void set_up_text(wxDC& dc, const wxFont& font);

class DC_Cell_Surface final : public Cell_Surface {
public:
    // `dc` has been set up with set_up_text.
    explicit DC_Cell_Surface(wxDC& dc) : dc(dc) {}

    void fill(int width, int height, bool selected) override;
    std::vector<int> character_edges(const std::string& text) override;
    int text_height(const std::string& text) override;
    void draw_text(int x, int y, const std::string& text) override;
    void draw_bitmap(int x, int y, const wxBitmap& bitmap) override;

private:
    wxDC& dc;
};
