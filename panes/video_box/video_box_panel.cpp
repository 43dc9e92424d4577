#include "panes/video_box/video_box_panel.h"

#include "client/feed_addresses.h"
#include "client/youtube_client_thread.h"
#include "panes/pane_mediators.h"
#include "panes/video_box/video_box_client_event.h"
#include "panes/video_box/youtube_item_data.h"
#include "stores/bookmarks/corvid_db.h"
#include "toolkit/toolkit_text.h"

#include <algorithm>
#include <wx/sizer.h>

Video_Box_Panel::Video_Box_Panel(wxWindow* parent, Pane_Mediators* frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxASCII_STR("panel")),
      frame(frame)
{
    create_controls();
    listener = std::make_unique<Video_Box_Client_Event>(this);
    client_thread = std::make_unique<YouTube_Client_Thread>(listener.get());
    listener->set_worker(client_thread.get());

    root_item = tree->AddRoot(wxASCII_STR("Corvid"));
    const wxTreeItemId feeds_item = tree->AppendItem(root_item, _("YouTube"));
    tree->SetItemHasChildren(feeds_item);
    std::vector<Standard_Feed> standard_feeds;
    client_thread->get_standard_feeds(standard_feeds);
    for (const Standard_Feed& feed : standard_feeds) {
        feeds.insert(feed.feed_id);
        tree->AppendItem(feeds_item, wx_string_from_utf8(feed.display_name), -1, -1,
                         new wxYouTube_ItemData(feed.feed_id));
    }
    tree->Expand(feeds_item);

    db = std::make_unique<Corvid_DB>();
    bookmark_item = tree->AppendItem(root_item, _("Bookmark"));
    tree->SetItemHasChildren(bookmark_item);
    reload_bookmarks();
    tree->Expand(bookmark_item);

    Bind(wxEVT_MENU, &Video_Box_Panel::on_delete_bookmark, this, ID_DELETE_BOOKMARK);
}

// The worker ends before anything it could reach goes; results it posted
// and that were not shown yet go with the pane.
Video_Box_Panel::~Video_Box_Panel()
{
    stop();
}

void Video_Box_Panel::create_controls()
{
    tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                          wxDefaultValidator, wxASCII_STR("treeCtrl"));
    tree->SetMinSize(wxSize(100, 100));
    Bind(wxEVT_TREE_SEL_CHANGED, &Video_Box_Panel::on_tree_sel_changed, this, tree->GetId());
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &Video_Box_Panel::on_tree_item_activated, this, tree->GetId());
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &Video_Box_Panel::on_tree_item_right_click, this,
         tree->GetId());

    auto* tree_sizer = new wxBoxSizer(wxVERTICAL);
    tree_sizer->Add(tree, 2, wxEXPAND, 0);
    auto* outer_sizer = new wxBoxSizer(wxVERTICAL);
    outer_sizer->Add(tree_sizer, 1, wxEXPAND | wxALL, 10);
    SetSizer(outer_sizer);
    outer_sizer->SetSizeHints(this);
    Fit();
}

namespace {

// How far right the shown labels under `parent` reach, at `depth` below
// the tree's hidden root, those under `left_out` not counted. The tree
// puts a label at its spacing plus one indent per level.
int labels_right_edge(const wxTreeCtrl* tree, const wxTreeItemId& parent, int depth,
                      const wxTreeItemId& left_out)
{
    int right = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
        const int x = static_cast<int>(tree->GetSpacing() + (depth + 1) * tree->GetIndent());
        right = std::max(right, x + tree->GetTextExtent(tree->GetItemText(item)).x);
        if (tree->IsExpanded(item) && item != left_out)
            right = std::max(right, labels_right_edge(tree, item, depth + 1, left_out));
    }
    return right;
}

} // namespace

int Video_Box_Panel::labels_width() const
{
    return labels_right_edge(tree, root_item, 0, bookmark_item);
}

void Video_Box_Panel::stop()
{
    // The worker's destructor aborts a running transfer and joins.
    client_thread.reset();
    handover.close();
}

bool Video_Box_Panel::search_videos(const std::string& query, int start, int order)
{
    return post_request({Feed_Request::SEARCH, query, start, order});
}

bool Video_Box_Panel::search_author(const std::string& author, int start)
{
    return post_request({Feed_Request::USER_VIDEOS, author, start});
}

void Video_Box_Panel::get_standard_feed(const std::string& feed_id, int start)
{
    if (feeds.count(feed_id))
        post_request({Feed_Request::STANDARD_FEED, feed_id, start});
}

void Video_Box_Panel::repeat_request(int start)
{
    if (!last_request)
        return;
    Feed_Request again = *last_request;
    again.start_index = start;
    post_request(again);
}

// The worker runs its own copy of the request and hands its results over
// to the GUI thread, after this: nothing here is shared with it.
bool Video_Box_Panel::post_request(const Feed_Request& request)
{
    if (!client_thread || !client_thread->request_feed(request))
        return false;
    last_request = request;
    handover.set_generation(client_thread->last_request_number());
    total_results = 0;
    results.clear();
    frame->show_results(status_title(request), results, 0, 0);
    return true;
}

void Video_Box_Panel::on_client_finished(const Client_Results& finished)
{
    // After a stop, or once a later request was taken, these results are no
    // longer the ones asked for: the hand-over drops them.
    handover.post(finished.request_number, [this, finished] { show_client_results(finished); });
}

void Video_Box_Panel::show_client_results(const Client_Results& finished)
{
    results = finished.entries;
    start_index = finished.start_index;
    total_results = finished.total;
    const std::string title = finished.failed ? failure_line(*last_request) : "Search Result:";
    frame->show_results(title, results, start_index / FEED_PAGE_SIZE, total_results);
}
