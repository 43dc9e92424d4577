/*
 * Builds the Video List pane's controls and wires their events. The search button starts a video
 * or author search through the main frame and adds the query to the history, which the search
 * combo then reloads. show_results fills the page combo from a result total, and the page combo
 * and the two paging buttons repeat the request at the first result of a page. The page combo's
 * selection is the state the paging handlers read and move, and show_results rebuilds it for each
 * list. The view combo sets the canvas's view mode.
 */
#include "panes/video_list/video_list_panel.h"

#include "client/feed_addresses.h"
#include "panes/pane_mediators.h"
#include "panes/video_list/cell_grid.h"
#include "panes/video_list/video_list_canvas.h"
#include "stores/search_history.h"
#include "toolkit/toolkit_text.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// One full page gives (FEED_PAGE_SIZE - 1) / FEED_PAGE_SIZE + 1 = 1, one result more gives 2, and
// zero or a negative total gives 0.
int page_count_for(int total)
{
    // The last result's page, counted from 1: rounding up by adding first
    // would overflow for a huge total.
    return total > 0 ? (total - 1) / FEED_PAGE_SIZE + 1 : 0;
}

Video_List_Panel::Video_List_Panel(wxWindow* parent, Pane_Mediators* frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              wxASCII_STR("panel")),
      frame(frame)
{
    create_controls();
    // After create_controls: it fills search_combo, which must exist first.
    load_search_history();
}

namespace {

// The first item is selected so that GetSelection reads 0 before the user picks. An empty list is
// left with no selection (-1).
wxComboBox* read_only_combo(wxWindow* parent, const wxArrayString& items)
{
    auto* combo = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 items, wxCB_READONLY, wxDefaultValidator, wxASCII_STR("comboBox"));
    if (!items.empty())
        combo->SetSelection(0);
    return combo;
}

// wxBU_EXACTFIT sizes the button to its label rather than to the default button width.
wxButton* exact_button(wxWindow* parent, const wxString& label)
{
    return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                        wxDefaultValidator, wxASCII_STR("button"));
}

// The items' order is the index the handlers read, so reordering them changes what a selection
// means.
wxArrayString translated_items(std::initializer_list<const char*> items)
{
    wxArrayString translated;
    for (const char* item : items)
        translated.Add(wxGetTranslation(wxString::FromUTF8(item)));
    return translated;
}

} // namespace

void Video_List_Panel::create_controls()
{
    auto* group_box = new wxStaticBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                      wxASCII_STR("groupBox"));
    search_combo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxArrayString(), 0, wxDefaultValidator, wxASCII_STR("comboBox"));
    search_button = exact_button(this, _("Search"));
    kind_combo = read_only_combo(this, translated_items({wxTRANSLATE("Video"), wxTRANSLATE("Author")}));
    // While hidden it keeps its first item, Video, so on_search searches videos.
    kind_combo->Hide();
    auto* sort_label = new wxStaticText(this, wxID_ANY, _("Sort:"), wxDefaultPosition, wxDefaultSize,
                                        0, wxASCII_STR("staticText"));
    sort_combo = read_only_combo(
        this, translated_items({wxTRANSLATE("View Count"), wxTRANSLATE("Datetime"), wxTRANSLATE("Rating")}));
    subscribe_button = exact_button(this, _("Subscribe"));
    subscribe_button->Hide();
    prev_button = exact_button(this, wxASCII_STR("<"));
    page_combo = read_only_combo(this, wxArrayString());
    // Keeps the page chooser wide enough while it lists no pages.
    page_combo->SetMinSize(wxSize(60, 22));
    next_button = exact_button(this, wxASCII_STR(">"));
    // on_view_mode passes the index on as the mode when it equals VIEW_LIST or VIEW_THUMBNAIL, so
    // this order must follow those constants.
    view_combo = read_only_combo(
        this, translated_items({wxTRANSLATE("Detail"), wxTRANSLATE("List"), wxTRANSLATE("Thumbnail")}));
    canvas = new Video_List_Canvas(this, frame);

    // Bound on the panel and filtered by id: the controls' command events travel up to it.
    Bind(wxEVT_BUTTON, &Video_List_Panel::on_search, this, search_button->GetId());
    Bind(wxEVT_BUTTON, &Video_List_Panel::on_prev_page, this, prev_button->GetId());
    Bind(wxEVT_COMBOBOX, &Video_List_Panel::on_page_selected, this, page_combo->GetId());
    Bind(wxEVT_BUTTON, &Video_List_Panel::on_next_page, this, next_button->GetId());
    Bind(wxEVT_COMBOBOX, &Video_List_Panel::on_view_mode, this, view_combo->GetId());

    auto* search_row = new wxBoxSizer(wxHORIZONTAL);
    search_row->Add(search_combo, 1, wxEXPAND | wxALL, 5);
    search_row->Add(search_button, 0, wxEXPAND | wxALL, 5);
    auto* sort_row = new wxBoxSizer(wxHORIZONTAL);
    sort_row->Add(kind_combo, 0, wxALL, 5);
    sort_row->Add(sort_label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    sort_row->Add(sort_combo, 0, wxALL, 5);
    auto* group_sizer = new wxStaticBoxSizer(group_box, wxVERTICAL);
    group_sizer->Add(search_row, 1, wxEXPAND, 0);
    group_sizer->Add(sort_row, 0, 0, 0);
    auto* page_row = new wxBoxSizer(wxHORIZONTAL);
    page_row->Add(view_combo, 0, wxRIGHT, 10);
    page_row->Add(prev_button, 0, wxRIGHT, 5);
    page_row->Add(page_combo, 0, wxRIGHT, 5);
    page_row->Add(next_button, 0, wxRIGHT, 10);
    page_row->Add(subscribe_button, 0, 0, 0);

    auto* pane_sizer = new wxBoxSizer(wxVERTICAL);
    pane_sizer->Add(group_sizer, 0, wxEXPAND | wxALL, 5);
    pane_sizer->Add(page_row, 0, wxALIGN_CENTER | wxALL, 5);
    // Proportion 1: the canvas takes all the height the rows above leave.
    pane_sizer->Add(canvas, 1, wxEXPAND | wxALL, 5);
    SetSizer(pane_sizer);
    // The panel's minimum size becomes the sizer's, and Fit sizes the panel to it.
    pane_sizer->SetSizeHints(this);
    Fit();
}

void Video_List_Panel::save_search_history(const std::string& text)
{
    // The combo shows the new text only after load_search_history.
    remember_search(text);
}

void Video_List_Panel::load_search_history()
{
    // Cleared first, so repeated loads do not list entries twice.
    search_combo->Clear();
    wxArrayString texts;
    for (const std::string& text : search_history())
        texts.Add(wx_string_from_utf8(text));
    search_combo->Append(texts);
}

void Video_List_Panel::show_results(const std::string& title, const std::vector<Video_Entry>& results,
                                    int page, int total)
{
    // With no pages the combo has no selection (-1): on_prev_page then computes -2 and
    // on_next_page computes 0 >= 0, and both return.
    page_combo->Clear();
    const int pages = page_count_for(total);
    if (pages > 0) {
        wxArrayString numbers;
        numbers.Alloc(static_cast<size_t>(pages));
        for (int number = 1; number <= pages; ++number)
            numbers.Add(wxString::Format(wxASCII_STR("%d"), number));
        page_combo->Append(numbers);
        // A page the service places beyond its own total selects none.
        if (page >= 0 && page < pages)
            page_combo->SetSelection(page);
    }
    canvas->set_results(title, results);
}

void Video_List_Panel::show_page(int page)
{
    // Converts a page to its first result, counted from 1: page 0 asks from result 1, page 1 from
    // FEED_PAGE_SIZE + 1.
    frame->repeat_request(page * FEED_PAGE_SIZE + 1);
}

void Video_List_Panel::on_search(wxCommandEvent&)
{
    // Only a valid selection changes the order. It is recorded even when the query below turns out
    // empty.
    const int sort = sort_combo->GetSelection();
    if (sort >= 0 && sort <= 2)
        order = sort;
    const int search_kind = kind_combo->GetSelection();
    const std::string query = utf8_from_wx_string(search_combo->GetValue());
    // An empty query starts no search and saves no history.
    if (query.empty())
        return;
    // Index 1 is the "Author" item. Both searches start at result 1, and the author search takes
    // no order.
    if (search_kind == 1)
        frame->search_author(query, 1);
    else
        frame->search_videos(query, 1, order);
    save_search_history(query);
    load_search_history();
}

void Video_List_Panel::on_prev_page(wxCommandEvent&)
{
    // No selection gives -2 and the first page gives -1, and both stop here.
    const int page = page_combo->GetSelection() - 1;
    if (page < 0)
        return;
    // Set by hand, since setting the selection from code sends no wxEVT_COMBOBOX: show_page runs
    // once, not twice.
    page_combo->SetSelection(page);
    show_page(page);
}

void Video_List_Panel::on_page_selected(wxCommandEvent&)
{
    const int page = page_combo->GetSelection();
    if (page >= 0)
        show_page(page);
}

void Video_List_Panel::on_next_page(wxCommandEvent&)
{
    // With 5 pages, a selection of 4 gives 5 and stops. No selection gives 0 and goes to the first
    // page.
    const int page = page_combo->GetSelection() + 1;
    if (page >= static_cast<int>(page_combo->GetCount()))
        return;
    page_combo->SetSelection(page);
    show_page(page);
}

void Video_List_Panel::on_view_mode(wxCommandEvent&)
{
    const int selection = view_combo->GetSelection();
    // No selection (-1) or Detail falls back to VIEW_DETAIL.
    canvas->set_view_mode(selection == VIEW_LIST || selection == VIEW_THUMBNAIL ? selection : VIEW_DETAIL);
}
