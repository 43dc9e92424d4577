#pragma once
// The scrolled grid of result cells of the Video List pane: one page of
// results in one of three view modes, under a header with the list's
// title, with a selection, selection keys, and three action icons per cell
// that ask the main frame to play, download or bookmark the entry. The
// thumbnails of the cells painted are fetched by the canvas's loaders and
// kept for as long as the list is shown. GUI thread only.

#include "client/video_entry.h"
#include "panes/video_list/cell_grid.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/thumbnail_loaders.h"
#include "panes/video_list/thumbnail_picture.h"
#include "toolkit/gui_handover.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

class Pane_Mediators;
class wxDC;

class Video_List_Canvas : public wxScrolledWindow {
public:
    // Turns a fetched body into its picture on a loader's thread; null for
    // a body that gives none.
    using Thumbnail_Decode = std::function<std::unique_ptr<wxImage>(const std::string& body)>;

    Video_List_Canvas(wxWindow* parent, Pane_Mediators* frame, Thumbnail_Decode decode = thumbnail_image_from_body);
    // Stops the loaders, aborting their transfers, before the window goes;
    // a decode under way ends on its own and is dropped.
    ~Video_List_Canvas() override;

    // Shows a new list with its first entry selected; the pictures of the
    // old list are dropped, and any of its pictures still on the way are
    // never shown.
    void set_results(const std::string& title, const std::vector<Video_Entry>& results);
    // VIEW_DETAIL, VIEW_LIST or VIEW_THUMBNAIL; another value keeps the
    // cell size.
    void set_view_mode(int mode);

    // Paints the header and the cells that `area` touches on `dc`, whose
    // coordinates are the canvas's (scrolling not applied).
    void paint_area(wxDC& dc, const wxRect& area);
    // Paints the cell of `index` with its corner at (x, y) of `dc`.
    void paint_item(wxDC& dc, int index, int x, int y);

    int get_selected() const { return selected; }
    const Cell_Grid& get_grid() const { return grid; }
    const Cell_Layout& get_layout() const { return layout; }
    // The canvas's width for `columns` cells of view mode `mode` across,
    // its border included, for texts as wide as those of the list shown
    // (of a typical entry while the list is empty).
    int width_for_columns(int mode, int columns) const;
    const std::string& get_title() const { return title; }
    // The picture loaded for `url` in the current list; null while there
    // is none.
    const wxBitmap* thumbnail_of(const std::string& url) const;
    // True once the fetch of `url` for the current list ended, with a
    // picture or without.
    bool thumbnail_settled(const std::string& url) const { return thumbnails.count(url) != 0; }

private:
    // Lays the cells out for the list shown and the view mode, in the
    // canvas's font, then repaints.
    void relayout();
    // Measures the list's texts in the canvas's font, once for each list.
    void measure_texts();
    void lay_out_cells();
    void refresh_item(int index);
    void select(int index);
    void draw_header(wxDC& dc);
    // The picture of `entry`, asking the loaders for it the first time.
    const wxBitmap* thumbnail_for(const Video_Entry& entry);
    // `picture` is null for an address that gave none.
    void on_thumbnail_decoded(const std::string& url, const wxImage* picture);

    void on_key_down(wxKeyEvent& event);
    void on_paint(wxPaintEvent& event);
    void on_size(wxSizeEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_left_click(wxMouseEvent& event);

    Cell_Icons icons;
    wxFont font;
    wxBitmap cell_bitmap; // each cell is drawn here first, then copied whole
    Pane_Mediators* frame;
    int selected = -1;
    std::vector<Video_Entry> results;
    Cell_Grid grid;
    Cell_Text_Measures text_measures; // of the list shown
    Cell_Layout layout;
    std::string title;
    // Pictures of the current list by address; an invalid bitmap for an
    // address that gave none.
    std::map<std::string, wxBitmap> thumbnails;
    std::unique_ptr<Thumbnail_Loaders> loaders;
    // Its generation is the loaders' number of the list shown: pictures
    // of an earlier list are dropped.
    Gui_Handover handover;
};
