#pragma once
// The main window: the docked panes, the menu bar, and the close order that
// stops the program's work before the windows go.

#include "app/frame_panes.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

// Menu command ids.
enum {
    ID_EXIT = 6003,
    ID_OPEN_URL = 6004,
    ID_OPEN_FILE = 6005,
    ID_VIEW_VIDEO_BOX = 6006,
    ID_VIEW_VIDEO_LIST = 6007,
    ID_VIEW_DOWNLOAD = 6008,
    ID_CHECK_UPDATE = 6012,
    ID_ABOUT = 6014,
};

class Corvid_Frame : public wxFrame {
public:
    explicit Corvid_Frame(const wxString& title);
    ~Corvid_Frame() override;

    // Each shows its pane when hidden and hides it when shown; nothing
    // happens while the pane does not exist.
    void toggle_video_box_pane();
    void toggle_video_list_pane();
    void toggle_download_pane();

private:
    void build_menu_bar();
    void toggle_pane(Frame_Pane place);

    void on_size(wxSizeEvent& event);
    void on_close(wxCloseEvent& event);
    void on_idle(wxIdleEvent& event);
    void on_exit(wxCommandEvent& event);

    wxAuiManager aui_manager;
};
