#pragma once
// The places of the main frame's docked panes and how each is docked.

#include <wx/aui/framemanager.h>

enum class Frame_Pane {
    TOOLBAR,
    VIDEO_BOX,
    VIDEO_LIST,
    VIDEO_DOWNLOAD,
    MAIN,
};

// The docking settings of a pane place, its name and caption included.
wxAuiPaneInfo frame_pane_info(Frame_Pane pane);

// The pane's name in the docking layout ("Toolbar", "Video Box", ...).
const char* frame_pane_name(Frame_Pane pane);
