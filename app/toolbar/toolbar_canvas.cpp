#include "app/toolbar/toolbar_canvas.h"

#include "app/toolbar/toolbar_layout.h"
#include "app/toolbar/toolbar_tool.h"
#include "core/text/toolkit_text.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/region.h>
#include <wx/settings.h>

namespace {

constexpr int label_y = 54;
constexpr int icon_y = 4;

void set_up(wxDC& dc)
{
    // Made from a font description, not by renaming a font: renaming
    // checks the installed families and leaves no font where "Arial" is
    // not one, while a description lets the font system substitute it.
    dc.SetFont(wxFont(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxString::FromUTF8("Arial"))));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(*wxBLACK);
}

} // namespace

Toolbar_Canvas::Toolbar_Canvas(wxWindow* parent, Corvid_Frame* frame)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
               wxString::FromUTF8("panel")),
      frame(frame)
{
    Bind(wxEVT_PAINT, &Toolbar_Canvas::on_paint, this, GetId());
    Bind(wxEVT_RIGHT_DOWN, &Toolbar_Canvas::on_right_down, this, GetId());
    Bind(wxEVT_LEFT_DOWN, &Toolbar_Canvas::on_left_down, this, GetId());
}

Toolbar_Canvas::~Toolbar_Canvas()
{
    for (Toolbar_Tool* tool : tools)
        delete tool;
}

void Toolbar_Canvas::add_tool(Toolbar_Tool* tool)
{
    tools.push_back(tool);
}

template <typename Draw>
void Toolbar_Canvas::with_dc(Draw draw)
{
    if (paint_dc) {
        draw(*paint_dc);
        return;
    }
    wxClientDC dc(this);
    set_up(dc);
    draw(dc);
}

void Toolbar_Canvas::draw_text(int x, int y, const std::string& text)
{
    with_dc([&](wxDC& dc) { dc.DrawText(wx_string_from_utf8(text), x, y); });
}

void Toolbar_Canvas::draw_bitmap(int x, int y, const wxBitmap& bitmap)
{
    with_dc([&](wxDC& dc) { dc.DrawBitmap(bitmap, x, y, true); });
}

int Toolbar_Canvas::text_width(const std::string& text)
{
    int width = 0;
    with_dc([&](wxDC& dc) { width = dc.GetTextExtent(wx_string_from_utf8(text)).GetWidth(); });
    return width;
}

void Toolbar_Canvas::draw_tool(size_t index)
{
    Toolbar_Tool* tool = tools[index];
    const int cell_x = toolbar_cell_x(index);

    std::string label;
    tool->get_label(label);
    draw_text(toolbar_item_x(cell_x, text_width(label)), label_y, label);

    // A tool without a valid icon shows its label only.
    wxBitmap icon;
    tool->get_bitmap(icon);
    if (icon.IsOk())
        draw_bitmap(toolbar_item_x(cell_x, icon.GetWidth()), icon_y, icon);
}

void Toolbar_Canvas::paint(wxDC& dc, const wxRegion& region)
{
    set_up(dc);
    paint_dc = &dc;
    for (wxRegionIterator rect(region); rect; ++rect) {
        const Toolbar_Tool_Span span = toolbar_tools_in(rect.GetX(), rect.GetWidth(), tools.size());
        for (int index = span.first; index <= span.last; ++index)
            draw_tool(static_cast<size_t>(index));
    }
    paint_dc = nullptr;
}

// The toolkit has erased the background in the window's colour.
void Toolbar_Canvas::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paint(dc, GetUpdateRegion());
}

void Toolbar_Canvas::on_left_down(wxMouseEvent& event)
{
    GetParent()->SetFocus();
    wxClientDC dc(this);
    const int index = toolbar_tool_at(event.GetLogicalPosition(dc).x, tools.size());
    if (index < 0)
        return;
    // The action may show a modal dialog: it runs after this handler has
    // returned, not inside the toolkit's mouse-event dispatch.
    CallAfter([this, index] { tools[static_cast<size_t>(index)]->on_click(); });
}

void Toolbar_Canvas::on_right_down(wxMouseEvent&)
{
    GetParent()->SetFocus();
}
