#pragma once
// The main window: the docked panes, the menu bar, and the close order that
// stops the program's work before the windows go.

#include "app/frame_panes.h"
#include "panes/pane_mediators.h"
#include "toolkit/gui_handover.h"

#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/utils.h>

class Main_UI_Panel;
class Toolbar_Panel;
class Video_Box_Panel;
class Video_Download_Panel;
class Video_List_Panel;
class Video_Lookup;
struct Video_Entry;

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

// What the mediators and the close handler forward to. Each is set when
// the pane that does the work is created; an empty one means the pane is
// missing, and the call does nothing.
struct Pane_Targets {
    std::function<void(const std::string& query, int start_index, int order)> search_videos;
    std::function<void(const std::string& author, int start_index)> search_author;
    std::function<void(int start_index)> repeat_request;
    std::function<void(const std::string& title, const std::vector<Video_Entry>& results,
                       int page, int total)>
        show_results;
    std::function<void(const Video_Entry& video)> play_video;
    std::function<void(const Video_Entry& video)> add_bookmark;
    std::function<void(const std::string& url, const std::string& title)> download_video;
    std::function<void()> shut_down_downloads; // saves the list, stops every download
    std::function<void()> stop_players;        // stops the control bar and every player
};

class Corvid_Frame : public wxFrame, public Pane_Mediators {
public:
    explicit Corvid_Frame(const wxString& title);
    ~Corvid_Frame() override;

    // Mediators: the panes reach each other only through these.
    void search_videos(const std::string& query, int start_index, int order) override;
    void search_author(const std::string& author, int start_index) override;
    void repeat_request(int start_index) override;
    void show_results(const std::string& title, const std::vector<Video_Entry>& results,
                      int page, int total) override;
    void play_video(const Video_Entry& video) override;
    void add_bookmark(const Video_Entry& video) override;
    void download_video(const std::string& url, const std::string& title) override;

    // Commands of the menus and the toolbar.
    void open_url();
    void open_file();
    void show_about();
    void show_setup();
    void check_update();

    Pane_Targets& pane_targets() { return targets; }
    Toolbar_Panel* get_toolbar_panel() const { return toolbar_panel; }
    Video_Box_Panel* get_video_box_panel() const { return video_box_panel; }
    Video_List_Panel* get_video_list_panel() const { return video_list_panel; }
    Video_Download_Panel* get_video_download_panel() const { return video_download_panel; }
    Main_UI_Panel* get_main_ui_panel() const { return main_ui_panel; }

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

    void create_panes();
    void create_tools();
    // Open URL's lookup: its result plays when it is still the latest one.
    void play_looked_up(const Video_Entry& video);
    void stop_url_lookup();
    // The frame's first size and the panes' default sizes, before the
    // first layout.
    void set_up_size();
    // Narrows the side panes and lowers the download pane, down to their
    // least sizes, where the panes of the middle row would have less than
    // theirs once the frame has grown by `grown`, and lays the panes out
    // again.
    void keep_centre_room(const wxSize& grown);
    // Before the docking manager lays the panes out for a new frame size.
    void before_layout(wxSizeEvent& event);

    wxAuiManager aui_manager;
    Toolbar_Panel* toolbar_panel = nullptr;
    Video_Box_Panel* video_box_panel = nullptr;
    Video_List_Panel* video_list_panel = nullptr;
    Video_Download_Panel* video_download_panel = nullptr;
    Main_UI_Panel* main_ui_panel = nullptr;
    Pane_Targets targets;
    std::unique_ptr<Video_Lookup> url_lookup; // Open URL's, while it runs
    // Shows that the lookup is under way until it answers, fails or stops.
    std::unique_ptr<wxBusyCursor> lookup_busy;
    // Its generation numbers the lookups; a stop counts too.
    Gui_Handover lookup_handover;
    // Sees size events before the docking manager does.
    wxEvtHandler* size_guard = nullptr;
    // The client size the panes were last laid out for.
    wxSize laid_out_client;
    // What each dock (by its layout key) gave way to the centre pane.
    std::map<wxString, int> yielded_room;
};
