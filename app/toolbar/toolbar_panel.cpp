/*
 * A plain panel filled by the tool canvas through a vertical sizer; tools added to the panel pass
 * straight to the canvas.
 */
#include "app/toolbar/toolbar_panel.h"

#include "app/toolbar/toolbar_canvas.h"

#include <wx/sizer.h>

Toolbar_Panel::Toolbar_Panel(wxWindow* parent, Corvid_Frame* frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxString::FromUTF8("panel")),
      frame(frame)
{
    build_layout();
}

void Toolbar_Panel::build_layout()
{
    canvas = new Toolbar_Canvas(this, frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND, 0);
    SetSizer(sizer);
    // Takes the canvas's least size as the panel's own least size, then sizes the panel to it.
    sizer->SetSizeHints(this);
    sizer->Fit(this);
    Fit();
}

void Toolbar_Panel::add_tool(Toolbar_Tool* tool)
{
    canvas->add_tool(tool);
}
