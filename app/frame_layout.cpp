// The main frame's first size and its panes' default sizes, measured from
// the display and from what each pane shows in this platform's fonts; and
// the room the docks give the centre pane while the frame is small.

#include "app/corvid_frame.h"

#include "app/frame_size.h"
#include "app/toolbar/toolbar_panel.h"
#include "panes/download/download_list_canvas.h"
#include "panes/download/video_download_panel.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_list/video_list_canvas.h"
#include "panes/video_list/video_list_panel.h"
#include "player/main_ui_panel.h"

#include <algorithm>
#include <map>
#include <wx/aui/dockart.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

namespace {

wxRect work_area_of(const wxWindow* window)
{
    const int index = wxDisplay::GetFromWindow(window);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

Frame_Chrome chrome_of(wxAuiManager& manager, const wxFrame* frame)
{
    wxAuiDockArt* art = manager.GetArtProvider();
    Frame_Chrome chrome;
    chrome.sash = art->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    chrome.pane_border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    chrome.caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    chrome.frame_extra = frame->GetSize() - frame->GetClientSize();
    return chrome;
}

// Room for a vertical scroll bar, which a list or tree shows once it is
// taller than its pane.
int scroll_bar_width(const wxWindow* window)
{
    return std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, window));
}

int scroll_bar_height(const wxWindow* window)
{
    return std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, window));
}

// The width that shows the Video Box's own labels whole beside the tree's
// scroll bar.
int width_for_tree(const Video_Box_Panel* panel)
{
    for (const wxWindow* child : panel->GetChildren()) {
        const auto* tree = dynamic_cast<const wxTreeCtrl*>(child);
        if (!tree)
            continue;
        const int label_margin = 4;
        const int tree_width = panel->labels_width() + label_margin + tree->GetWindowBorderSize().x
            + scroll_bar_width(panel);
        return panel->GetBestSize().x - tree->GetEffectiveMinSize().x + tree_width;
    }
    return panel->GetBestSize().x;
}

// The least height of a pane's window: the pane table's, or more where the
// window's controls need more.
int least_height(const wxWindow* window, Frame_Pane place)
{
    return std::max(frame_pane_info(place).min_size.y, window->GetBestSize().y);
}

} // namespace

void Corvid_Frame::set_up_size()
{
    Frame_Pane_Sizes wanted;
    const auto min_size = [](Frame_Pane place) { return frame_pane_info(place).min_size; };
    wanted.video_box_min = min_size(Frame_Pane::VIDEO_BOX);
    wanted.video_list_min = min_size(Frame_Pane::VIDEO_LIST);
    wanted.download_min = min_size(Frame_Pane::VIDEO_DOWNLOAD);
    wanted.main_min = min_size(Frame_Pane::MAIN);

    wxAuiPaneInfo& toolbar = aui_manager.GetPane(toolbar_panel);
    wanted.toolbar_height = std::max(toolbar.best_size.y, toolbar_panel->GetBestSize().y);
    // The tree's own labels, not the bookmarks; the list's canvas with two
    // Detail cells across beside its scroll bar, or a whole List row; and
    // the centre pane's controls.
    wanted.video_box_width = width_for_tree(video_box_panel);
    Video_List_Canvas* list_canvas = video_list_panel->get_canvas();
    const int list_beside_canvas =
        video_list_panel->GetBestSize().x - list_canvas->GetMinSize().x + scroll_bar_width(this);
    wanted.video_list_width = list_beside_canvas + list_canvas->width_for_columns(VIEW_DETAIL, 2);
    wanted.video_list_row_width = list_beside_canvas + list_canvas->width_for_columns(VIEW_LIST, 1);
    wanted.main_width = main_ui_panel->GetBestSize().x;
    wanted.side_content_height = std::max(least_height(video_box_panel, Frame_Pane::VIDEO_BOX),
                                          least_height(video_list_panel, Frame_Pane::VIDEO_LIST));
    wanted.main_content_height = least_height(main_ui_panel, Frame_Pane::MAIN);
    // Two whole rows of downloads.
    Download_List_Canvas* download_canvas = video_download_panel->get_canvas();
    wanted.download_height = video_download_panel->GetBestSize().y - download_canvas->GetMinSize().y
        + download_canvas->height_for_rows(2) + scroll_bar_height(this);

    const wxRect work_area = work_area_of(this);
    const Frame_Size_Plan plan = plan_frame_size(work_area.GetSize(), chrome_of(aui_manager, this), wanted);

    toolbar.BestSize(toolbar.best_size.x, wanted.toolbar_height);
    aui_manager.GetPane(video_box_panel).BestSize(plan.video_box_width, wanted.video_box_min.y);
    aui_manager.GetPane(video_list_panel).BestSize(plan.video_list_width, wanted.video_list_min.y);
    aui_manager.GetPane(video_download_panel).BestSize(wanted.download_min.x, plan.download_height);
    // The docking manager keeps a new dock within a share of the frame:
    // the planned widths already leave the centre pane its room.
    const wxSize client = plan.frame - (GetSize() - GetClientSize());
    const double widest_share = double(std::max(plan.video_box_width, plan.video_list_width)) / std::max(client.x, 1);
    const double highest_share = double(plan.download_height) / std::max(client.y, 1);
    aui_manager.SetDockSizeConstraint(std::max(widest_share + 0.05, 1.0 / 3), std::max(highest_share + 0.05, 1.0 / 3));

    // Size events reach this handler before the docking manager's.
    size_guard = new wxEvtHandler;
    size_guard->Bind(wxEVT_SIZE, &Corvid_Frame::before_layout, this);
    PushEventHandler(size_guard);

    SetMinSize(plan.minimum);
    // Centred on the work area, its top left corner on it.
    const wxSize margin = work_area.GetSize() - plan.frame;
    const wxPoint corner = work_area.GetTopLeft() + wxPoint(std::max(margin.x / 2, 0), std::max(margin.y / 2, 0));
    SetSize(wxRect(corner, plan.frame));
}

namespace {

// The docking layout's entry for the dock `pane` lies in.
wxString dock_key(const wxAuiPaneInfo& pane)
{
    return wxString::Format(wxASCII_STR("dock_size(%d,%d,%d)"), pane.dock_direction, pane.dock_layer, pane.dock_row);
}

// Takes up to `wanted` pixels from the dock of `pane`, down to the size
// that leaves the pane its least size along `across`; returns what it took.
int shrink_dock(std::map<wxString, int>& docks, const wxAuiPaneInfo& pane, bool across, int wanted)
{
    const auto dock = docks.find(dock_key(pane));
    if (wanted <= 0 || dock == docks.end() || !pane.IsShown())
        return 0;
    const wxSize window = pane.window->GetSize();
    const int window_size = across ? window.x : window.y;
    const int least_window = across ? pane.min_size.x : pane.min_size.y;
    const int taken = std::min(wanted, std::max(0, window_size - least_window));
    dock->second -= taken;
    return taken;
}

// Gives the dock of `pane` up to `offered` pixels of the `owed` it gave way
// with before; returns what it got.
int grow_dock(std::map<wxString, int>& docks, const wxAuiPaneInfo& pane, int offered, int owed)
{
    const auto dock = docks.find(dock_key(pane));
    if (offered <= 0 || owed <= 0 || dock == docks.end() || !pane.IsShown())
        return 0;
    const int given = std::min(offered, owed);
    dock->second += given;
    return given;
}

} // namespace

void Corvid_Frame::keep_centre_room(const wxSize& grown)
{
    if (!main_ui_panel)
        return;
    // What each pane of the middle row gets once the frame has grown by
    // `grown`: the docks keep their sizes, the centre takes the change.
    // Positive: what it lacks of its least size; negative: its room to spare.
    const auto lack_down = [&](wxWindow* window, Frame_Pane place) {
        return least_height(window, place) - (window->GetSize().y + grown.y);
    };
    int lack_across = frame_pane_info(Frame_Pane::MAIN).min_size.x - (main_ui_panel->GetSize().x + grown.x);
    int lack_down_most = lack_down(main_ui_panel, Frame_Pane::MAIN);
    const std::pair<wxWindow*, Frame_Pane> sides[] = {{video_box_panel, Frame_Pane::VIDEO_BOX},
                                                       {video_list_panel, Frame_Pane::VIDEO_LIST}};
    for (const auto& [window, place] : sides)
        if (window && aui_manager.GetPane(window).IsShown())
            lack_down_most = std::max(lack_down_most, lack_down(window, place));
    const bool owing = std::any_of(yielded_room.begin(), yielded_room.end(), [](const auto& owed) { return owed.second > 0; });
    if (lack_across <= 0 && lack_down_most <= 0 && !owing)
        return;

    // The docks' sizes are kept in the layout's description. The side
    // docks give way across (the list's first), the download dock down;
    // once the frame grows again, they get back what they gave (the list
    // first), never more.
    std::map<wxString, int> docks;
    wxString rest;
    for (const wxString& part : wxSplit(aui_manager.SavePerspective(), '|', '\0')) {
        long size = 0;
        if (part.StartsWith(wxASCII_STR("dock_size(")) && part.AfterLast('=').ToLong(&size))
            docks[part.BeforeLast('=')] = static_cast<int>(size);
        else if (!part.empty())
            rest += part + wxASCII_STR("|");
    }
    const std::map<wxString, int> before = docks;
    const auto move_room = [&](wxWindow* window, bool across, int& lack) {
        if (!window)
            return;
        const wxAuiPaneInfo& pane = aui_manager.GetPane(window);
        // A hidden pane's dock is gone: shown again, it starts afresh.
        if (!pane.IsShown()) {
            yielded_room.erase(dock_key(pane));
            return;
        }
        int& owed = yielded_room[dock_key(pane)];
        if (lack > 0) {
            const int taken = shrink_dock(docks, pane, across, lack);
            lack -= taken;
            owed += taken;
        } else {
            const int given = grow_dock(docks, pane, -lack, owed);
            lack += given;
            owed -= given;
        }
    };
    move_room(video_list_panel, true, lack_across);
    move_room(video_box_panel, true, lack_across);
    move_room(video_download_panel, false, lack_down_most);
    if (docks == before)
        return;

    for (const auto& [key, size] : docks)
        rest += key + wxString::Format(wxASCII_STR("=%d|"), size);
    aui_manager.LoadPerspective(rest, true);
}

void Corvid_Frame::before_layout(wxSizeEvent& event)
{
    event.Skip(); // the docking manager lays the panes out again next
    if (laid_out_client != wxSize())
        keep_centre_room(GetClientSize() - laid_out_client);
}
