#include "app/toolbar/toolbar_canvas.h"

#include "app/toolbar/toolbar_layout.h"
#include "app/toolbar/toolbar_tool.h"
#include "toolkit/left_clicks.h"
#include "toolkit/toolkit_text.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/settings.h>

namespace {

// Made from a font description, not by renaming a font: renaming checks
// the installed families and leaves no font where "Arial" is not one,
// while a description lets the font system substitute it.
wxFont toolbar_font()
{
    return wxFont(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxString::FromUTF8("Arial")));
}

void set_up(wxDC& dc, const wxFont& font)
{
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(*wxBLACK);
}

} // namespace

Toolbar_Canvas::Toolbar_Canvas(wxWindow* parent, Corvid_Frame* frame)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
               wxString::FromUTF8("panel")),
      frame(frame), font(toolbar_font()), cell_width(toolbar_cell_width)
{
    Bind(wxEVT_PAINT, &Toolbar_Canvas::on_paint, this, GetId());
    Bind(wxEVT_RIGHT_DOWN, &Toolbar_Canvas::on_right_down, this, GetId());
    bind_left_clicks(this, &Toolbar_Canvas::on_left_click);
}

Toolbar_Canvas::~Toolbar_Canvas()
{
    for (Toolbar_Tool* tool : tools)
        delete tool;
}

void Toolbar_Canvas::add_tool(Toolbar_Tool* tool)
{
    tools.push_back(tool);

    std::string label;
    tool->get_label(label);
    int width = 0, height = 0;
    GetTextExtent(wx_string_from_utf8(label), &width, &height, nullptr, nullptr, &font);
    const int old_cell_width = cell_width;
    cell_width = std::max(cell_width, toolbar_cell_width_for(width));
    label_height = std::max(label_height, height);
    SetMinSize(wxSize(wxDefaultCoord, toolbar_height_for(label_height)));
    InvalidateBestSize(); // the panel's too

    const size_t index = tools.size() - 1;
    if (cell_width != old_cell_width)
        Refresh();
    else
        RefreshRect(wxRect(toolbar_cell_x(index, cell_width), 0, cell_width, GetClientSize().y));
}

void Toolbar_Canvas::draw_tool(wxDC& dc, size_t index)
{
    Toolbar_Tool* tool = tools[index];
    const int cell_x = toolbar_cell_x(index, cell_width);

    std::string label;
    tool->get_label(label);
    const wxString text = wx_string_from_utf8(label);
    dc.DrawText(text, toolbar_item_x(cell_x, dc.GetTextExtent(text).GetWidth(), cell_width), toolbar_label_y);

    // A tool without a valid icon shows its label only.
    wxBitmap icon;
    tool->get_bitmap(icon);
    if (icon.IsOk())
        dc.DrawBitmap(icon, toolbar_item_x(cell_x, icon.GetWidth(), cell_width), toolbar_icon_y, true);
}

void Toolbar_Canvas::paint(wxDC& dc, const wxRegion& region)
{
    set_up(dc, font);
    for (wxRegionIterator rect(region); rect; ++rect) {
        const Toolbar_Tool_Span span = toolbar_tools_in(rect.GetX(), rect.GetWidth(), tools.size(), cell_width);
        for (int index = span.first; index <= span.last; ++index)
            draw_tool(dc, static_cast<size_t>(index));
    }
}

// The toolkit has erased the background in the window's colour.
void Toolbar_Canvas::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paint(dc, GetUpdateRegion());
}

// The strip does not scroll: the event's position is the canvas's own.
void Toolbar_Canvas::on_left_click(wxMouseEvent& event)
{
    GetParent()->SetFocus();
    const int index = toolbar_tool_at(event.GetPosition().x, tools.size(), cell_width);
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
