/*
 * Adds an empty panel, with the pane table's settings, for each side pane the frame lacks, then
 * updates the layout so the manager applies them.
 */
#include "tests/app/stand_in_panes.h"

#include "app/corvid_frame.h"
#include "app/frame_panes.h"

#include <wx/panel.h>

void add_stand_ins_for_missing_side_panes(Corvid_Frame* frame)
{
    wxAuiManager& manager = *wxAuiManager::GetManager(frame);
    for (Frame_Pane place : {Frame_Pane::VIDEO_BOX, Frame_Pane::VIDEO_LIST, Frame_Pane::VIDEO_DOWNLOAD})
        if (!manager.GetPane(wxString::FromUTF8(frame_pane_name(place))).IsOk())
            manager.AddPane(new wxPanel(frame), frame_pane_info(place));
    manager.Update();
}
