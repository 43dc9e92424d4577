/*
 * Maps each Frame_Pane place to its layout name and to the docking settings that place gets. The
 * name serves as both the pane's name in the docking layout and its caption. The toolbar is a
 * fixed, captionless strip along the top. The Video Box, Video List and Video Download panes are
 * captioned, closable and maximisable, and are built by one helper. The main place is the centre
 * pane.
 */
#include "app/frame_panes.h"

const char* frame_pane_name(Frame_Pane pane)
{
    switch (pane) {
    case Frame_Pane::TOOLBAR: return "Toolbar";
    case Frame_Pane::VIDEO_BOX: return "Video Box";
    case Frame_Pane::VIDEO_LIST: return "Video List";
    case Frame_Pane::VIDEO_DOWNLOAD: return "Video Download";
    case Frame_Pane::MAIN: return "Main";
    }
    // A value outside the five listed places gets an empty name.
    return "";
}

namespace {

// The three captioned side panes differ only in layer, side and width.
wxAuiPaneInfo side_pane(int layer, int direction, int min_width, const wxString& name)
{
    // Every side pane has a least height of 100. It can be neither redocked nor floated, so it
    // stays on the side and layer given here.
    return wxAuiPaneInfo()
        .Layer(layer)
        .Direction(direction)
        .CloseButton(true)
        .MaximizeButton(true)
        .MinSize(min_width, 100)
        .CaptionVisible(true)
        .Show(true)
        .Name(name)
        .Caption(name)
        .Dockable(false)
        .Floatable(false);
}

} // namespace

wxAuiPaneInfo frame_pane_info(Frame_Pane pane)
{
    // Converted once from UTF-8 and used as both the layout name and the caption, so the layout
    // finds panes by the same text users see.
    const wxString name = wxString::FromUTF8(frame_pane_name(pane));
    switch (pane) {
    case Frame_Pane::TOOLBAR:
        return wxAuiPaneInfo()
            .Layer(2)
            .Top()
            .CloseButton(false)
            .MaximizeButton(false)
            .MinimizeButton(false)
            .CaptionVisible(false)
            .PaneBorder(false)
            .BestSize(200, 80)
            .Show(true)
            .Name(name)
            .Caption(name)
            .Dockable(false)
            .DockFixed(true)
            .Floatable(false)
            .PinButton(false)
            .Resizable(true);
    case Frame_Pane::VIDEO_BOX:
        // Both left panes share a side. In the docking manager a higher layer lies farther out, so
        // the Box (layer 1) sits at the frame's edge and the List (layer 0) sits between it and
        // the centre.
        return side_pane(1, wxAUI_DOCK_LEFT, 160, name);
    case Frame_Pane::VIDEO_LIST:
        return side_pane(0, wxAUI_DOCK_LEFT, 300, name);
    case Frame_Pane::VIDEO_DOWNLOAD:
        // Layer 3 is outer to the left docks' layers, so the download pane runs beneath them along
        // the bottom.
        return side_pane(3, wxAUI_DOCK_BOTTOM, 160, name);
    case Frame_Pane::MAIN:
        return wxAuiPaneInfo()
            .CenterPane()
            .MaximizeButton(true)
            .MinSize(300, 100)
            .Show(true)
            .Name(name)
            .PinButton(false)
            .Floatable(true)
            .PaneBorder(true);
    }
    // Same fallback as the name: default settings for an unlisted value.
    return wxAuiPaneInfo();
}
