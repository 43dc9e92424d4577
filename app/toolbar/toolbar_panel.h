#pragma once
// app/toolbar: the "Toolbar" pane. Its tools, their layout and the canvas
// that draws them and turns clicks into the frame's commands.
//
// The window of the main frame's "Toolbar" pane: the tool canvas filling
// a plain panel.

#include <wx/panel.h>

class Corvid_Frame;
class Toolbar_Canvas;
class Toolbar_Tool;

class Toolbar_Panel : public wxPanel {
public:
    Toolbar_Panel(wxWindow* parent, Corvid_Frame* frame);

    // Appends a tool to the canvas, which takes ownership.
    void add_tool(Toolbar_Tool* tool);

    Toolbar_Canvas* get_canvas() const { return canvas; }

private:
    void build_layout();

    Toolbar_Canvas* canvas = nullptr;
    Corvid_Frame* frame;
};
