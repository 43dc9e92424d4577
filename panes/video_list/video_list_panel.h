#pragma once
// panes/video_list: the "Video List" pane. The search bar, paging, view
// modes, and the result canvas with its cells and thumbnail loaders.
//
// The "Video List" pane: the search bar with its history, the sort order,
// the page chooser with its two paging buttons, the view mode, and the
// result canvas. Searches run through the main frame; their results come
// back through show_results. GUI thread only.

#include "client/video_entry.h"

#include <string>
#include <vector>
#include <wx/panel.h>

class Pane_Mediators;
class Video_List_Canvas;
class wxButton;
class wxComboBox;

// The number of pages the page chooser lists for `total` results: those
// that hold results, so none for no results and no empty page after a
// full one.
int page_count_for(int total);

class Video_List_Panel : public wxPanel {
public:
    Video_List_Panel(wxWindow* parent, Pane_Mediators* frame);

    // A request's status title (with no results) or a finished request's
    // list, on page `page` (from 0) of `total` results.
    void show_results(const std::string& title, const std::vector<Video_Entry>& results, int page,
                      int total);

    void save_search_history(const std::string& text);
    void load_search_history();

    Video_List_Canvas* get_canvas() const { return canvas; }
    wxComboBox* get_search_combo() const { return search_combo; }
    wxComboBox* get_sort_combo() const { return sort_combo; }
    wxComboBox* get_page_combo() const { return page_combo; }
    wxComboBox* get_view_combo() const { return view_combo; }

private:
    void create_controls();
    // Repeats the request whose results are shown, at the start of page `page`.
    void show_page(int page);

    void on_search(wxCommandEvent& event);
    void on_prev_page(wxCommandEvent& event);
    void on_page_selected(wxCommandEvent& event);
    void on_next_page(wxCommandEvent& event);
    void on_view_mode(wxCommandEvent& event);

    Pane_Mediators* frame;
    wxComboBox* search_combo = nullptr;
    wxButton* search_button = nullptr;
    wxButton* subscribe_button = nullptr;
    wxButton* prev_button = nullptr;
    wxComboBox* page_combo = nullptr;
    wxButton* next_button = nullptr;
    wxComboBox* sort_combo = nullptr;
    wxComboBox* kind_combo = nullptr;
    wxComboBox* view_combo = nullptr;
    Video_List_Canvas* canvas = nullptr;
    int order = 0; // the client's order code of the last search started here
};
