#pragma once
// The self-drawn strip of toolbar tools: each tool's icon with its label
// under it, one 80-pixel cell per tool; a left click runs a tool.

#include <string>
#include <vector>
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

    // Appends a tool and takes ownership. No redraw: the tools are added
    // before the window is shown.
    void add_tool(Toolbar_Tool* tool);

    const std::vector<Toolbar_Tool*>& get_tools() const { return tools; }

    // Draws onto `dc` the tools that the rectangles of `region` touch.
    void paint(wxDC& dc, const wxRegion& region);

private:
    void draw_tool(size_t index);
    void draw_text(int x, int y, const std::string& text);
    void draw_bitmap(int x, int y, const wxBitmap& bitmap);
    int text_width(const std::string& text);

    // Runs `draw` on the paint DC while a paint event is handled, else on
    // a client DC set up the same way.
    template <typename Draw>
    void with_dc(Draw draw);

    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);

    Corvid_Frame* frame;
    wxDC* paint_dc = nullptr;
    std::vector<Toolbar_Tool*> tools;
};
