#pragma once
// panes/video_box: the "Video Box" pane, the tree of the service's standard
// feeds and the user's bookmarks. It owns the program's one client worker:
// every feed request, text search and author search starts here, and their
// results go to the frame's result list. Used on the GUI thread, except
// where said.

#include "client/video_entry.h"
#include "panes/video_box/client_results.h"
#include "panes/video_box/feed_request.h"
#include "stores/bookmarks/bookmark_entry.h"
#include "toolkit/gui_handover.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <wx/panel.h>
#include <wx/treectrl.h>

class Corvid_DB;
class Pane_Mediators;
class Video_Box_Client_Event;
class YouTube_Client_Thread;

// The "Delete" item of a bookmark node's menu.
constexpr int ID_DELETE_BOOKMARK = 6015;

class Video_Box_Panel : public wxPanel {
public:
    Video_Box_Panel(wxWindow* parent, Pane_Mediators* frame);
    ~Video_Box_Panel() override;

    // Each returns whether the worker took the request, which it refuses
    // only after a stop. A request taken stops the one that was running:
    // the list shows the new request, and the old one's results never.
    bool search_videos(const std::string& query, int start_index, int order);
    bool search_author(const std::string& author, int start_index);
    // Nothing happens for an id that is not a standard feed's.
    void get_standard_feed(const std::string& feed_id, int start_index);
    // Runs the last request taken (the one whose results the list shows)
    // again from `start_index`; nothing before the first request.
    void repeat_request(int start_index);

    // Bookmarks the video and saves the file; when the file cannot be
    // saved, the user is told and the bookmark is not kept.
    void add_bookmark(const Video_Entry& video);
    void reload_bookmarks();

    // How far right the tree's own labels reach (its branches and the
    // standard feeds), what the pane's width is made for. Bookmark titles
    // are the user's and may be of any length: the tree scrolls to them.
    int labels_width() const;

    // Ends a running request and the worker; every request is refused
    // afterwards and no late result is shown. Runs before the windows go.
    void stop();

    // Called on the worker thread at the end of every request: posts the
    // copy to the GUI thread, tagged with the worker's number of the request.
    void on_client_finished(const Client_Results& finished);

private:
    void create_controls();
    // Posts the request and, when the worker takes it, shows that it has started.
    bool post_request(const Feed_Request& request);
    void show_client_results(const Client_Results& finished);

    // The bookmark behind a tree node and its position; false for any
    // other node and for a position the store does not hold.
    bool bookmark_of(const wxTreeItemId& item, int& index, Bookmark_Entry& entry) const;
    void append_bookmark_node(const Bookmark_Entry& entry, int index);
    // Saves the store, changed since it was `before`. When that fails,
    // the store goes back to `before`, the tree with it, and the user is
    // told: the tree never shows what the file does not hold.
    bool save_bookmarks(const Corvid_DB& before);

    void on_tree_sel_changed(wxTreeEvent& event);
    void on_tree_item_activated(wxTreeEvent& event);
    void on_tree_item_right_click(wxTreeEvent& event);
    void on_delete_bookmark(wxCommandEvent& event);

    wxTreeCtrl* tree = nullptr;
    std::unique_ptr<Video_Box_Client_Event> listener;
    Pane_Mediators* frame;
    std::unique_ptr<Corvid_DB> db;
    std::set<std::string> feeds; // the ids get_standard_feed accepts
    std::unique_ptr<YouTube_Client_Thread> client_thread;
    std::optional<Feed_Request> last_request; // the last request the worker took
    int start_index = 0;
    int total_results = 0;
    std::vector<Video_Entry> results;
    wxTreeItemId root_item;
    wxTreeItemId bookmark_item;
    // Its generation is the worker's number of the last request taken.
    Gui_Handover handover;
};
