#pragma once
// The self-drawn strip of toolbar tools: each tool's icon with its label
// under it, one cell per tool; a left click runs a tool. It draws only in
// its paint handler.

#include <string>
#include <vector>
#include <wx/font.h>
#include <wx/window.h>

class Corvid_Frame;
class Toolbar_Tool;
class wxBitmap;
class wxDC;
class wxRegion;

class Toolbar_Canvas : public wxWindow {
public:
    Toolbar_Canvas(wxWindow* parent, Corvid_Frame* frame);
    ~Toolbar_Canvas() override;

    // Appends a tool and takes ownership; its cell is repainted. The cells
    // widen to the widest label, and the strip's least height holds the
    // labels.
    void add_tool(Toolbar_Tool* tool);

    const std::vector<Toolbar_Tool*>& get_tools() const { return tools; }
    int get_cell_width() const { return cell_width; }

    // Draws onto `dc` the tools that the rectangles of `region` touch.
    void paint(wxDC& dc, const wxRegion& region);

private:
    void draw_tool(wxDC& dc, size_t index);

    void on_paint(wxPaintEvent& event);
    void on_left_click(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);

    Corvid_Frame* frame;
    wxFont font;
    int cell_width;
    int label_height = 0;
    std::vector<Toolbar_Tool*> tools;
};
