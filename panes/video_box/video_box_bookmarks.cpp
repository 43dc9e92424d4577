// The Video Box pane's bookmark nodes and tree events.

#include "panes/pane_mediators.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_box/youtube_item_data.h"
#include "stores/bookmarks/corvid_db.h"
#include "toolkit/toolkit_text.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace {

// A video's node shows its title; authors and searches show nothing.
wxString bookmark_label(const Bookmark_Entry& entry)
{
    Video_Entry video;
    if (!entry.get_video(&video))
        return wxString();
    return _("Video: ") + wx_string_from_utf8(video.title);
}

wxYouTube_ItemData* item_data_of(const wxTreeCtrl* tree, const wxTreeItemId& item)
{
    // An invalid item, or a node without this data type such as the branch nodes, gives null,
    // which every caller here treats as "not a bookmark node".
    return item.IsOk() ? dynamic_cast<wxYouTube_ItemData*>(tree->GetItemData(item)) : nullptr;
}

} // namespace

bool Video_Box_Panel::bookmark_of(const wxTreeItemId& item, int& index, Bookmark_Entry& entry) const
{
    const wxYouTube_ItemData* data = item_data_of(tree, item);
    // The index is stored in the out-parameter only once the store has actually given the entry,
    // so a failed lookup leaves `index` untouched.
    if (!data || !db->get(data->get_bookmark_index(), &entry))
        return false;
    index = data->get_bookmark_index();
    return true;
}

void Video_Box_Panel::append_bookmark_node(const Bookmark_Entry& entry, int index)
{
    // The tree takes ownership of the new item data and deletes it together with the node.
    tree->AppendItem(bookmark_item, bookmark_label(entry), -1, -1, new wxYouTube_ItemData(index));
}

void Video_Box_Panel::reload_bookmarks()
{
    // Every bookmark node is rebuilt, so each node's stored index matches the store's positions
    // again after a removal has shifted them.
    tree->DeleteChildren(bookmark_item);
    for (int i = 0; i < db->count(); ++i) {
        Bookmark_Entry entry;
        // A position the store cannot read gets no node, but the loop's counter keeps the later
        // nodes' indices right.
        if (db->get(i, &entry))
            append_bookmark_node(entry, i);
    }
}

// Every video can be bookmarked any number of times.
void Video_Box_Panel::add_bookmark(const Video_Entry& video)
{
    // A full copy of the store is taken, so that a failed save can put everything back.
    const Corvid_DB before = *db;
    Bookmark_Entry entry;
    entry.set_video(video);
    const int index = db->add(entry);
    // The node is added only once the file holds the bookmark. On failure, save_bookmarks has
    // already rebuilt the tree from the restored copy.
    if (save_bookmarks(before))
        append_bookmark_node(entry, index);
}

bool Video_Box_Panel::save_bookmarks(const Corvid_DB& before)
{
    if (db->save())
        return true;
    *db = before;
    // Reloading is needed because callers may have changed the tree before saving, and the
    // restored store must be shown as it is.
    reload_bookmarks();
    wxMessageBox(_("The bookmarks could not be saved, so the change was not made."),
                 _("Bookmark"), wxOK | wxICON_ERROR, nullptr);
    return false;
}

void Video_Box_Panel::on_tree_sel_changed(wxTreeEvent& event)
{
    const wxYouTube_ItemData* data = item_data_of(tree, event.GetItem());
    // Only feed nodes carry a feed id. Loading starts at 1, the first entry, since start indices
    // are 1-based.
    if (data && !data->get_feed_id().empty())
        get_standard_feed(data->get_feed_id(), 1);
}

void Video_Box_Panel::on_tree_item_activated(wxTreeEvent& event)
{
    int index;
    Bookmark_Entry entry;
    Video_Entry video;
    // A double click or Enter on a bookmark that holds a video plays it. Any other node does
    // nothing.
    if (bookmark_of(event.GetItem(), index, entry) && entry.get_video(&video))
        frame->play_video(video);
}

// Selecting comes first, so a right click on a feed loads it too.
void Video_Box_Panel::on_tree_item_right_click(wxTreeEvent& event)
{
    tree->SelectItem(event.GetItem());
    int index;
    Bookmark_Entry entry;
    if (!bookmark_of(event.GetItem(), index, entry))
        return;
    wxMenu menu;
    menu.Append(ID_DELETE_BOOKMARK, _("Delete"), wxString(), wxITEM_NORMAL);
    // The Delete item reaches on_delete_bookmark through the ID_DELETE_BOOKMARK binding, and that
    // handler reads the selection set above.
    PopupMenu(&menu);
}

void Video_Box_Panel::on_delete_bookmark(wxCommandEvent&)
{
    int index;
    Bookmark_Entry entry;
    // This works from the tree's selection, which the right-click handler has set to the clicked
    // node.
    if (!bookmark_of(tree->GetSelection(), index, entry))
        return;
    Video_Entry video;
    entry.get_video(&video);
    const wxString question = wxString::Format(_("Do you want to delete %s ?"),
                                               wx_string_from_utf8(video.title));
    // Any answer but Cancel goes on to delete.
    if (wxMessageBox(question, _("Delete Bookmark"), wxOK | wxCANCEL | wxICON_QUESTION, nullptr)
        == wxCANCEL)
        return;
    const Corvid_DB before = *db;
    db->remove(index);
    if (save_bookmarks(before))
        reload_bookmarks();
}
