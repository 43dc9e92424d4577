/*
 * Shows the result list as a scrolled grid of cells under a title line, and turns keys and clicks
 * into selection changes and frame actions. The texts of the entries are measured first, the
 * layout and grid come from those measures, and the virtual size comes from the grid. Each visible
 * cell is painted into one reusable off-screen bitmap and then blitted into place. Painting asks
 * for missing thumbnails, and the loader threads decode them. Each decoded picture comes back to
 * the GUI thread through the handover, tagged with the list number that set_results gave it.
 */
#include "panes/video_list/video_list_canvas.h"

#include "panes/pane_mediators.h"
#include "panes/video_list/cell_painter.h"
#include "panes/video_list/dc_cell_surface.h"
#include "panes/video_list/text_wrap.h"
#include "toolkit/left_clicks.h"
#include "toolkit/toolkit_text.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

namespace {

// Main and numpad arrow, Home and End keys give the same moves; any other key returns false, and
// on_key_down then ignores it.
bool selection_key_of(int key_code, Selection_Key& key)
{
    switch (key_code) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        key = Selection_Key::LEFT;
        return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        key = Selection_Key::RIGHT;
        return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        key = Selection_Key::UP;
        return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        key = Selection_Key::DOWN;
        return true;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        key = Selection_Key::HOME;
        return true;
    case WXK_END:
    case WXK_NUMPAD_END:
        key = Selection_Key::END;
        return true;
    default:
        return false;
    }
}

// An entry whose texts are as wide as the service's usually get: a view
// count in the hundreds of millions, the top rating, nearly an hour.
std::vector<Video_Entry> typical_entries()
{
    // Traced through cell_texts_of, this gives "59:59", "999,999,999" views and a rating of
    // "5.00".
    Video_Entry entry;
    entry.duration = 59 * 60 + 59;
    entry.view_count = 999999999;
    entry.rating = 500;
    return {entry};
}

} // namespace

Video_List_Canvas::Video_List_Canvas(wxWindow* parent, Pane_Mediators* frame, Thumbnail_Decode decode)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSUNKEN_BORDER | wxWANTS_CHARS, wxASCII_STR("panel")),
      icons(make_cell_icons()), font(cell_font()), frame(frame)
{
    SetMinSize(wxSize(2 * grid.cell.width, grid.cell.height));
    SetBackgroundColour(cell_background());
    SetScrollRate(10, 10);
    EnableScrolling(true, true);
    // There is nothing to scroll until relayout runs for results or a view mode.
    SetVirtualSize(0, 0);
    measure_texts();
    lay_out_cells();

    Bind(wxEVT_KEY_DOWN, &Video_List_Canvas::on_key_down, this, GetId());
    Bind(wxEVT_PAINT, &Video_List_Canvas::on_paint, this, GetId());
    Bind(wxEVT_SIZE, &Video_List_Canvas::on_size, this, GetId());
    Bind(wxEVT_RIGHT_DOWN, &Video_List_Canvas::on_right_down, this, GetId());
    bind_left_clicks(this, &Video_List_Canvas::on_left_click);

    // A fetched picture is decoded on the loader's thread and shown on the
    // GUI thread, which gets the one reference to it; what is still on its
    // way when the canvas goes is dropped. A decode may outlast the canvas,
    // so the delivery uses nothing of it but copies: the canvas itself is
    // reached only on the GUI thread, while the handover is open.
    loaders = std::make_unique<Thumbnail_Loaders>(
        [canvas = this, sender = handover.sender(), decode = std::move(decode)](Fetched_Thumbnail&& fetched) {
            // The picture stays null for a failed fetch or a stale list; the GUI side then stores
            // an empty bitmap, so that address is not asked for again.
            std::shared_ptr<const wxImage> picture;
            // A picture of a list no longer shown would only be dropped.
            if (fetched.fetched && fetched.list == sender.generation())
                picture = decode(fetched.body);
            // The post carries the list the address was fetched for, and the canvas is used only
            // inside the posted call.
            sender.post(fetched.list, [canvas, url = std::move(fetched.url), picture = std::move(picture)] {
                canvas->on_thumbnail_decoded(url, picture.get());
            });
        });
}

Video_List_Canvas::~Video_List_Canvas()
{
    // This joins the loaders that are fetching; a decode still under way ends on its own thread
    // and uses only its copies.
    loaders->stop();
}

void Video_List_Canvas::set_results(const std::string& new_title, const std::vector<Video_Entry>& list_shown)
{
    results = list_shown;
    title = new_title;
    // An empty list has no selection (-1), so keys do nothing until results come.
    selected = results.empty() ? -1 : 0;
    thumbnails.clear();
    // The new list number also makes deliveries still running for the old list skip their decode.
    handover.set_generation(loaders->start_list());
    measure_texts();
    relayout();
}

void Video_List_Canvas::set_view_mode(int mode)
{
    Cell_Size size{0, 0};
    // A mode that cell_size_of does not know leaves the layout as it is.
    if (!cell_size_of(mode, size))
        return;
    grid.mode = mode;
    relayout();
}

void Video_List_Canvas::relayout()
{
    // The grid must be rebuilt before the virtual size is read from it.
    lay_out_cells();
    SetVirtualSize(grid.virtual_width(), grid.virtual_height());
    Refresh();
}

void Video_List_Canvas::measure_texts()
{
    // A 1×1 memory DC set up with the cell font measures texts as the cells draw them, without
    // needing the window to be shown.
    wxBitmap measure_bitmap(1, 1);
    wxMemoryDC measure_dc(measure_bitmap);
    set_up_text(measure_dc, font);
    DC_Cell_Surface measure(measure_dc);
    // An empty list is measured as if it held a typical entry, so that
    // what it needs is known before the first results come.
    text_measures = measure_cell_texts(measure, results.empty() ? typical_entries() : results);
}

void Video_List_Canvas::lay_out_cells()
{
    layout = cell_layout_of(grid.mode, text_measures);
    grid.cell = layout.cell;
    grid.icons = layout.icons;
    // The column count follows the client width; on_size keeps it current.
    grid.columns = columns_for_width(GetClientSize().GetWidth(), grid.cell);
    grid.count = static_cast<int>(results.size());
}

const wxBitmap* Video_List_Canvas::thumbnail_of(const std::string& url) const
{
    const auto found = thumbnails.find(url);
    // An address that was tried but failed is stored with an invalid bitmap and reads as null,
    // just as an address never tried.
    return found != thumbnails.end() && found->second.IsOk() ? &found->second : nullptr;
}

const wxBitmap* Video_List_Canvas::thumbnail_for(const Video_Entry& entry)
{
    if (entry.thumbnail_url.empty())
        return nullptr;
    // Any stored address, including a failed one, is never requested again; otherwise the cell is
    // drawn without a picture until the delivery refreshes it.
    if (thumbnails.count(entry.thumbnail_url))
        return thumbnail_of(entry.thumbnail_url);
    loaders->request(entry.thumbnail_url);
    return nullptr;
}

void Video_List_Canvas::on_thumbnail_decoded(const std::string& url, const wxImage* picture)
{
    const wxBitmap bitmap = picture ? wxBitmap(*picture) : wxBitmap();
    // Only the first outcome for an address is kept; a duplicate or failed one causes no refresh.
    // Every entry that shares the address is redrawn.
    if (!thumbnails.emplace(url, bitmap).second || !bitmap.IsOk())
        return;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].thumbnail_url == url)
            refresh_item(static_cast<int>(i));
}

void Video_List_Canvas::paint_area(wxDC& dc, const wxRect& area)
{
    // The area is in unscrolled coordinates, so the header is drawn only when the area reaches its
    // band.
    if (area.GetTop() < HEADER_HEIGHT)
        draw_header(dc);
    int first = 0, last = -1;
    if (!grid.cells_in(area.GetLeft(), area.GetTop(), area.GetRight(), area.GetBottom(), first, last))
        return;
    for (int index = first; index <= last; ++index) {
        int x = 0, y = 0;
        grid.cell_origin(index, x, y);
        paint_item(dc, index, x, y);
    }
}

void Video_List_Canvas::draw_header(wxDC& dc)
{
    set_up_text(dc, font);
    dc.DrawText(wx_string_from_utf8(utf8_cut(title, WRAP_LINE_MAX)), 10, 5);
}

void Video_List_Canvas::paint_item(wxDC& dc, int index, int x, int y)
{
    if (index < 0 || index >= grid.count)
        return;
    // The bitmap is made again only when the pitch changes, as with a mode change; the surface
    // draws from the bitmap's corner.
    if (!cell_bitmap.IsOk() || cell_bitmap.GetWidth() != grid.pitch_x()
        || cell_bitmap.GetHeight() != grid.pitch_y())
        cell_bitmap.Create(grid.pitch_x(), grid.pitch_y());
    wxMemoryDC cell_dc(cell_bitmap);
    set_up_text(cell_dc, font);
    DC_Cell_Surface surface(cell_dc);
    const Video_Entry& entry = results[static_cast<size_t>(index)];
    // Modes without thumbnails never start a fetch.
    const wxBitmap* thumbnail = shows_thumbnails(grid.mode) ? thumbnail_for(entry) : nullptr;
    paint_cell(surface, layout, entry, index == selected, thumbnail, icons);
    dc.Blit(x, y, grid.pitch_x(), grid.pitch_y(), &cell_dc, 0, 0);
}

int Video_List_Canvas::width_for_columns(int mode, int columns) const
{
    // A separate grid sizes another mode without changing the current layout; the window border is
    // added to the width.
    Cell_Grid sized;
    sized.cell = cell_layout_of(mode, text_measures).cell;
    return columns * sized.pitch_x() + GetWindowBorderSize().GetWidth();
}

void Video_List_Canvas::refresh_item(int index)
{
    if (index < 0 || index >= grid.count)
        return;
    int x = 0, y = 0;
    grid.cell_origin(index, x, y);
    // Cell origins are unscrolled and must be converted to window coordinates; the background is
    // not erased because the blit covers the whole pitch.
    RefreshRect(wxRect(CalcScrolledPosition(wxPoint(x, y)), wxSize(grid.pitch_x(), grid.pitch_y())), false);
}

void Video_List_Canvas::select(int index)
{
    // An old selection of -1 is harmless because refresh_item ignores indices out of range.
    if (index == selected)
        return;
    const int old = selected;
    selected = index;
    refresh_item(old);
    refresh_item(index);
}

void Video_List_Canvas::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // DoPrepareDC lets drawing use unscrolled coordinates, while the update region is in window
    // coordinates and has to be converted.
    DoPrepareDC(dc);
    for (wxRegionIterator rect(GetUpdateRegion()); rect; ++rect)
        paint_area(dc, wxRect(CalcUnscrolledPosition(rect.GetRect().GetTopLeft()), rect.GetRect().GetSize()));
}

void Video_List_Canvas::on_key_down(wxKeyEvent& event)
{
    SetFocus();
    Selection_Key key;
    if (selected < 0 || !selection_key_of(event.GetKeyCode(), key))
        return;
    select(selection_after(selected, key, grid.columns, grid.count));
}

void Video_List_Canvas::on_left_click(wxMouseEvent& event)
{
    SetFocus();
    const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
    // index_at gives a negative index for a point outside every cell.
    const int index = grid.index_at(at.x, at.y);
    if (index < 0)
        return;
    select(index);
    // A click on a cell that has no action only selects it.
    const Cell_Action action = grid.action_at(index, at.x, at.y);
    if (action == Cell_Action::NONE)
        return;
    // The frame's work may show a dialog: it runs after this handler has
    // returned, on a copy of the entry.
    const Video_Entry entry = results[static_cast<size_t>(index)];
    Pane_Mediators* target = frame;
    CallAfter([target, action, entry] {
        // Any action other than PLAY or DOWNLOAD adds a bookmark.
        if (action == Cell_Action::PLAY)
            target->play_video(entry);
        else if (action == Cell_Action::DOWNLOAD)
            target->download_video(entry.video_url, entry.title);
        else
            target->add_bookmark(entry);
    });
}

void Video_List_Canvas::on_right_down(wxMouseEvent&)
{
    // A right click only takes the focus.
    SetFocus();
}

void Video_List_Canvas::on_size(wxSizeEvent& event)
{
    // The layout is rebuilt only when the column count changes; Skip lets the window's default
    // size handling run as well.
    const int columns = columns_for_width(event.GetSize().GetWidth(), grid.cell);
    if (columns != grid.columns) {
        grid.columns = columns;
        relayout();
    }
    event.Skip();
}
