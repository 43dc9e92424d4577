/*
 * Builds the main window. The constructor hands the frame to the docking manager and sets the
 * icon, the menu bar and the event bindings. It then creates the five panes, the toolbar's tools
 * and the first size, before the first Update lays them out. The menus, the mediators and the
 * close handler reach a pane only through the Pane_Targets functions filled in create_panes, so
 * nothing calls a pane before it exists. Closing stops the URL lookup, the downloads, the players
 * and the update checker, then lets the toolkit destroy the window. The destructor stops the
 * lookup again and detaches the docking manager.
 */
#include "app/corvid_frame.h"

#include "app/frame_icon.h"
#include "app/startup_environment.h"
#include "app/toolbar/toolbar_panel.h"
#include "app/toolbar/toolbar_tools.h"
#include "app/updater/engine/update_checker.h"
#include "client/video_lookup.h"
#include "panes/download/video_download_panel.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_list/video_list_panel.h"
#include "player/main_ui_panel.h"

#include <wx/menu.h>

Corvid_Frame::Corvid_Frame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, wxASCII_STR(wxFrameNameStr)),
      aui_manager(nullptr, wxAUI_MGR_DEFAULT)
{
    // The manager must know its frame before any AddPane call.
    aui_manager.SetManagedWindow(this);

    // The toolkit asserts on an empty icon: a frame without one keeps none.
    wxIcon icon = load_frame_icon(frame_icon_path(install_directory));
    if (icon.IsOk())
        SetIcon(icon);

    build_menu_bar();

    // Size and close are bound to the frame's own id. Idle is bound with no id.
    Bind(wxEVT_SIZE, &Corvid_Frame::on_size, this, GetId());
    Bind(wxEVT_CLOSE_WINDOW, &Corvid_Frame::on_close, this, GetId());
    Bind(wxEVT_IDLE, &Corvid_Frame::on_idle, this);

    // create_panes must run before create_tools, because the tools go into toolbar_panel, which it
    // creates. set_up_size must come before Update, so the first layout uses the default sizes.
    create_panes();
    create_tools();
    set_up_size();
    aui_manager.Update();
}

// Each pane's window is created with the frame as its parent and docked at
// once in its place.
void Corvid_Frame::create_panes()
{
    toolbar_panel = new Toolbar_Panel(this, this);
    aui_manager.AddPane(toolbar_panel, frame_pane_info(Frame_Pane::TOOLBAR));

    video_box_panel = new Video_Box_Panel(this, this);
    aui_manager.AddPane(video_box_panel, frame_pane_info(Frame_Pane::VIDEO_BOX));
    // Each target captures the frame and calls through the member pointer set just above, so a
    // target never exists while its pane pointer is still null.
    targets.search_videos = [this](const std::string& query, int start_index, int order) {
        video_box_panel->search_videos(query, start_index, order);
    };
    targets.search_author = [this](const std::string& author, int start_index) {
        video_box_panel->search_author(author, start_index);
    };
    targets.repeat_request = [this](int start_index) { video_box_panel->repeat_request(start_index); };
    targets.add_bookmark = [this](const Video_Entry& video) { video_box_panel->add_bookmark(video); };

    video_list_panel = new Video_List_Panel(this, this);
    aui_manager.AddPane(video_list_panel, frame_pane_info(Frame_Pane::VIDEO_LIST));
    targets.show_results = [this](const std::string& title, const std::vector<Video_Entry>& results,
                                  int page, int total) {
        video_list_panel->show_results(title, results, page, total);
    };

    video_download_panel = new Video_Download_Panel(this, this);
    aui_manager.AddPane(video_download_panel, frame_pane_info(Frame_Pane::VIDEO_DOWNLOAD));
    targets.download_video = [this](const std::string& url, const std::string& title) {
        video_download_panel->download_video(url, title);
    };
    targets.shut_down_downloads = [this] { video_download_panel->shutdown(); };

    // The main panel's bookmark and download requests come back through the frame's mediators.
    // These check the targets and then reach the video box and download panes.
    main_ui_panel = new Main_UI_Panel(
        this, Main_UI_Requests{
                  [this](const Video_Entry& video) { add_bookmark(video); },
                  [this](const std::string& url, const std::string& title) {
                      download_video(url, title);
                  }});
    aui_manager.AddPane(main_ui_panel, frame_pane_info(Frame_Pane::MAIN));
    // Play and stop are set only after the main panel exists, which is why a play request before
    // this point does nothing.
    targets.play_video = [this](const Video_Entry& video) { main_ui_panel->play_video(video); };
    targets.stop_players = [this] { main_ui_panel->stop_all(); };
}

void Corvid_Frame::create_tools()
{
    toolbar_panel->add_tool(new Disk_Toolbar_Tool(this));
    toolbar_panel->add_tool(new Open_URL_Toolbar_Tool(this));
    toolbar_panel->add_tool(new Download_Toolbar_Tool(this));
    toolbar_panel->add_tool(new Video_Box_Toolbar_Tool(this));
    toolbar_panel->add_tool(new Video_List_Toolbar_Tool(this));
    toolbar_panel->add_tool(new About_Toolbar_Tool(this));
}

Corvid_Frame::~Corvid_Frame()
{
    // Stopping here also moves the lookup's generation on, so a result already posted to the frame
    // is not played.
    stop_url_lookup();
    if (size_guard) {
        // The guard is removed from the frame's handler chain before it is deleted, so the chain
        // never points at a freed handler.
        RemoveEventHandler(size_guard);
        delete size_guard;
    }
    // UnInit detaches the manager from the frame while the frame's windows still exist.
    aui_manager.UnInit();
}

void Corvid_Frame::build_menu_bar()
{
    auto* bar = new wxMenuBar;

    auto* file_menu = new wxMenu;
    file_menu->Append(ID_OPEN_URL, _("Open &URL"), _("Open YouTube video"));
    file_menu->Append(ID_OPEN_FILE, _("Open &File"), _("Open flv file"));
    file_menu->AppendSeparator();
    file_menu->Append(ID_EXIT, _("E&xit"), _("Exit"));
    // Every item is bound on the frame by its id, so each menu command runs the matching frame
    // method.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { open_url(); }, ID_OPEN_URL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { open_file(); }, ID_OPEN_FILE);
    // on_exit goes through Close, so the close handler's stopping order also runs for Exit.
    Bind(wxEVT_MENU, &Corvid_Frame::on_exit, this, ID_EXIT);
    bar->Append(file_menu, _("&File"));

    auto* view_menu = new wxMenu;
    view_menu->Append(ID_VIEW_VIDEO_BOX, _("Video &Box"), _("Show video box pane"));
    view_menu->Append(ID_VIEW_VIDEO_LIST, _("Video &List"), _("Show video list pane"));
    view_menu->Append(ID_VIEW_DOWNLOAD, _("Video Download"), _("Show video download pane"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { toggle_video_box_pane(); }, ID_VIEW_VIDEO_BOX);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { toggle_video_list_pane(); }, ID_VIEW_VIDEO_LIST);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { toggle_download_pane(); }, ID_VIEW_DOWNLOAD);
    bar->Append(view_menu, _("&View"));

    auto* help_menu = new wxMenu;
    help_menu->Append(ID_CHECK_UPDATE, _("Check &Update"), _("Check update"));
    help_menu->Append(ID_ABOUT, _("&About"), _("Corvid information"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { check_update(); }, ID_CHECK_UPDATE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { show_about(); }, ID_ABOUT);
    bar->Append(help_menu, _("&Help"));

    SetMenuBar(bar);
}

void Corvid_Frame::toggle_video_box_pane()
{
    toggle_pane(Frame_Pane::VIDEO_BOX);
}

void Corvid_Frame::toggle_video_list_pane()
{
    toggle_pane(Frame_Pane::VIDEO_LIST);
}

void Corvid_Frame::toggle_download_pane()
{
    toggle_pane(Frame_Pane::VIDEO_DOWNLOAD);
}

void Corvid_Frame::toggle_pane(Frame_Pane place)
{
    // Panes are found by the name frame_pane_name gives. A name that matches no pane gives an info
    // whose IsOk is false, and nothing changes.
    wxAuiPaneInfo& pane = aui_manager.GetPane(wxString::FromUTF8(frame_pane_name(place)));
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    // Show only marks the pane, and Update applies the change to the layout.
    aui_manager.Update();
    // A pane shown again takes its dock's old size back.
    keep_centre_room(wxSize());
}

// The docking manager sees the size event first and has laid the panes
// out; the frame's own layout must not run after it. (The docks keep their
// sizes when the frame shrinks: before_layout has made them give way where
// a pane would go below its least size.)
void Corvid_Frame::on_size(wxSizeEvent&)
{
    // Records the size the manager has just laid out for, which keep_centre_room and before_layout
    // compare against.
    laid_out_client = GetClientSize();
}

void Corvid_Frame::on_idle(wxIdleEvent&)
{
}

// Stops the long-running work before the windows go: Open URL's lookup,
// downloads (the list is saved), then the players, and the update check.
// The close is never vetoed.
void Corvid_Frame::on_close(wxCloseEvent& event)
{
    stop_url_lookup();
    // An empty target means its pane was never created, so each call is guarded.
    if (targets.shut_down_downloads)
        targets.shut_down_downloads();
    if (targets.stop_players)
        targets.stop_players();
    stop_shared_update_checker();
    // Skip lets the default handler go on and destroy the frame.
    event.Skip();
}

void Corvid_Frame::on_exit(wxCommandEvent&)
{
    // Close(false) sends the close event, so on_close runs its stops first.
    Close(false);
}
