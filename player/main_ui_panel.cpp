/*
 * Builds the centre pane from a read-only list of played videos, the two mode buttons, the wall
 * and the bar, and passes requests between them. Videos enter the list through play_video once the
 * wall accepts them, and each item carries its address as client data. find_item matches the first
 * item with an address for select, remove and replace. Bookmark and download requests go out
 * through the callbacks the frame passed in, and are skipped when a callback is unset. stop_all
 * acts only once, whichever caller comes first, the destructor included.
 */
#include "player/main_ui_panel.h"

#include "player/icons/tv_multi.xpm"
#include "player/icons/tv_one.xpm"
#include "player/video_controller_view.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "toolkit/toolkit_text.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

Main_UI_Panel::Main_UI_Panel(wxWindow* parent, Main_UI_Requests requests)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxS("panel")),
      requests(std::move(requests))
{
    build_layout();
}

Main_UI_Panel::~Main_UI_Panel()
{
    // The bar's thread and the players go before the child windows do.
    stop_all();
}

void Main_UI_Panel::build_layout()
{
    multi_button = new wxBitmapButton(this, wxID_ANY, wxBitmap(tv_multi_xpm), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                      wxS("button"));
    multi_button->SetToolTip(_("TV-Multi"));
    multi_button->Bind(wxEVT_BUTTON, &Main_UI_Panel::on_multi_view, this);
    single_button = new wxBitmapButton(this, wxID_ANY, wxBitmap(tv_one_xpm), wxDefaultPosition,
                                       wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                       wxS("button"));
    single_button->SetToolTip(_("TV-One"));
    single_button->Bind(wxEVT_BUTTON, &Main_UI_Panel::on_single_view, this);
    video_combo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxCB_READONLY, wxDefaultValidator, wxS("comboBox"));
    video_combo->SetMinSize(wxSize(300, 22));
    video_combo->Bind(wxEVT_COMBOBOX, &Main_UI_Panel::on_video_selected, this);

    // The wall and the bar point at each other. The wall is made first so the bar can be given it,
    // and then the wall is told of the bar.
    wall = new wx_TV_Wall(this, this);
    controller = new wx_Video_Controller(this, wall);
    wall->set_controller(controller);

    auto* button_row = new wxBoxSizer(wxHORIZONTAL);
    button_row->Add(single_button, 0, wxLEFT | wxRIGHT, 5);
    button_row->Add(multi_button, 0, wxLEFT, 5);
    auto* combo_row = new wxBoxSizer(wxHORIZONTAL);
    combo_row->Add(video_combo, 0, wxRIGHT, 5);
    combo_row->AddStretchSpacer(1);
    // The stretching combo row keeps the buttons at the right edge.
    auto* top_row = new wxBoxSizer(wxHORIZONTAL);
    top_row->Add(combo_row, 1, wxEXPAND, 5);
    top_row->Add(button_row, 0, wxEXPAND, 5);
    auto* wall_row = new wxBoxSizer(wxHORIZONTAL);
    wall_row->Add(wall, 1, wxEXPAND, 0);

    auto* pane = new wxBoxSizer(wxVERTICAL);
    // Only the wall stretches vertically; the bar keeps its own size, centred below.
    pane->Add(top_row, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 10);
    pane->Add(wall_row, 1, wxEXPAND | wxALL, 5);
    pane->Add(controller, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    SetSizer(pane);
    // The pane's minimum comes from its children before it is fitted to them.
    pane->SetSizeHints(this);
    pane->Fit(this);
}

std::string video_list_text(const Video_Entry& video)
{
    const std::string text = video_title_or_path(video);
    // An entry with neither title nor path shows as Untitled.
    return text.empty() ? "Untitled" : text;
}

void Main_UI_Panel::play_video(const Video_Entry& video)
{
    // Nothing is listed when the address is empty or the wall refuses it. An address played again
    // gets a second item.
    if (video.video_url.empty() || !wall->play(video))
        return;
    // The box owns the client object and deletes it with its item.
    video_combo->Append(wx_string_from_utf8(video_list_text(video)),
                        new wx_Video_List_Client_Data(video.video_url));
    // Set from code, this sends no selection event, so on_video_selected does not run.
    video_combo->SetSelection(static_cast<int>(video_combo->GetCount()) - 1);
}

void Main_UI_Panel::bookmark_video(const Video_Entry& video)
{
    if (video.video_url.empty())
        return;
    // A copy, so the asked-for title leaves the caller's entry unchanged.
    Video_Entry copy = video;
    if (copy.title.empty()) {
        // Modal: the call blocks until the user answers.
        wxTextEntryDialog dialog(nullptr, _("Please input the video title:"), _("Video Title"),
                                 _("Untitled"), wxOK | wxCANCEL | wxCENTRE);
        // Fixed at its fitted size: a window manager puts its resize
        // handle under the buttons of a dialog that can be resized.
        dialog.SetSizeHints(dialog.GetSize(), dialog.GetSize());
        if (dialog.ShowModal() != wxID_OK)
            return;
        copy.title = utf8_from_wx_string(dialog.GetValue());
    }
    if (requests.add_bookmark)
        requests.add_bookmark(copy);
}

void Main_UI_Panel::download_video(const Video_Entry& video)
{
    if (video.video_url.empty())
        return;
    // Unlike a bookmark, an untitled download asks nothing and takes the translated default.
    const std::string title =
        video.title.empty() ? utf8_from_wx_string(_("Untitled")) : video.title;
    if (requests.download_video)
        requests.download_video(video.video_url, title);
}

int Main_UI_Panel::find_item(const std::string& video_url) const
{
    const unsigned count = video_combo->GetCount();
    // A linear scan in which the first match wins when an address was played twice.
    for (unsigned i = 0; i < count; ++i) {
        // play_video gives each item it appends one of these objects.
        const auto* data =
            static_cast<const wx_Video_List_Client_Data*>(video_combo->GetClientObject(i));
        if (data && data->get_video_url() == video_url)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void Main_UI_Panel::select_video(const Video_Entry& video)
{
    const int item = find_item(video.video_url);
    if (item != wxNOT_FOUND)
        video_combo->SetSelection(item);
}

void Main_UI_Panel::remove_video(const Video_Entry& video)
{
    const int item = find_item(video.video_url);
    if (item == wxNOT_FOUND)
        return;
    video_combo->Delete(static_cast<unsigned>(item));
    // The box would keep showing the last video's title once its item has
    // gone: clearing it empties its text too. With items left, the wall
    // selects the next one.
    if (video_combo->IsListEmpty())
        video_combo->Clear();
}

void Main_UI_Panel::replace_video(const Video_Entry& old_video, const Video_Entry& video)
{
    const int item = find_item(old_video.video_url);
    if (item == wxNOT_FOUND)
        return;
    const unsigned index = static_cast<unsigned>(item);
    const wxString text = wx_string_from_utf8(video_list_text(video));
    video_combo->SetString(index, text);
    // The old client object is deleted by the box.
    video_combo->SetClientObject(index, new wx_Video_List_Client_Data(video.video_url));
    // The box shows a copy of the selected item's text, renewed only when
    // the selection changes (selecting the same item again does not).
    if (video_combo->GetSelection() == item) {
        video_combo->SetSelection(wxNOT_FOUND);
        video_combo->SetSelection(item);
    }
}

int Main_UI_Panel::stop_all()
{
    // The flag makes later calls, the destructor's included, do nothing.
    if (!stopped) {
        stopped = true;
        // The bar's thread is stopped first, then the wall's players.
        controller->stop_update_thread();
        wall->stop_all();
    }
    return 1;
}

void Main_UI_Panel::on_multi_view(wxCommandEvent&)
{
    wall->set_multi_mode(true);
}

void Main_UI_Panel::on_single_view(wxCommandEvent&)
{
    wall->set_multi_mode(false);
}

// The list position is passed as the wall's index; no selection gives wxNOT_FOUND.
void Main_UI_Panel::on_video_selected(wxCommandEvent&)
{
    // switch_to ignores an index that names no player.
    wall->switch_to(video_combo->GetSelection());
}
