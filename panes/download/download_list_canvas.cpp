/*
 * Shows the downloads as a scrolled list of drawn rows. Three vectors are kept in step by row
 * index: the items, their workers, and each row's button pair with the counters last drawn. The
 * constructor measures the font and buttons once, then loads the stored list through add_item,
 * then starts the repaint timer. The timer polls the workers' atomics, relabels buttons, and saves
 * the list when a state changed. It repaints only rows whose progress moved, and stops itself once
 * nothing runs or changes. Adding and removing save the list; shutdown saves once more and then
 * winds the workers down.
 */
#include "panes/download/download_list_canvas.h"

#include "panes/download/download_progress.h"
#include "panes/download/download_row_text.h"
#include "panes/video_list/dc_cell_surface.h"
#include "stores/download/download_list_store.h"
#include "toolkit/toolkit_text.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>

namespace {

// An unknown state gives an empty label, but update_controls never applies it: the button keeps
// its previous label.
wxString state_label(int state)
{
    switch (state) {
    case DOWNLOAD_STOPPED: return _("Start");
    case DOWNLOAD_DOWNLOADING: return _("Stop");
    case DOWNLOAD_COMPLETED: return _("Done");
    default: return wxString();
    }
}

// With wxBU_EXACTFIT the best size follows the label, which the width measuring below relies on.
wxButton* new_row_button(wxWindow* parent, const wxString& label, const wxPoint& at, const wxSize& size)
{
    return new wxButton(parent, wxID_ANY, label, at, size, wxBU_EXACTFIT, wxDefaultValidator,
                        wxASCII_STR("button"));
}

// The width of a row button that fits the widest of `labels`.
int button_width_for(wxButton* button, const std::vector<wxString>& labels)
{
    int width = 0;
    for (const wxString& label : labels) {
        button->SetLabel(label);
        // The probe is relabelled for each label, so the result is the widest best size. Its final
        // label does not matter because it is deleted.
        width = std::max(width, button->GetBestSize().x);
    }
    return width;
}

} // namespace

Download_List_Canvas::Download_List_Canvas(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, wxASCII_STR("panel")),
      font(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxASCII_STR("Arial"))),
      repaint_timer(this)
{
    // add_item refuses items beyond this count, so the reserve covers the whole list.
    items.reserve(DOWNLOAD_LIST_CAPACITY);
    SetMinSize(wxSize(800, 50));
    SetBackgroundColour(*wxWHITE);
    SetScrollRate(10, 10);
    EnableScrolling(true, true);
    SetVirtualSize(0, 0);
    // Must run before load_list: add_item places buttons and sizes the canvas from `layout` and
    // `measures`.
    measure_rows();
    Bind(wxEVT_PAINT, &Download_List_Canvas::on_paint, this);
    Bind(wxEVT_SIZE, &Download_List_Canvas::on_size, this);
    Bind(wxEVT_TIMER, &Download_List_Canvas::on_repaint_timer, this, repaint_timer.GetId());
    load_list();
    // Set only after loading, so add_item does not save once per stored item while the list is
    // read.
    loaded = true;
    // The first pass gives the loaded rows their labels.
    start_repainting();
}

void Download_List_Canvas::measure_rows()
{
    // A 1x1 memory DC lets text be measured before the canvas is shown or painted.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    measures.line_height = DC_Cell_Surface(dc).text_height(LINE_HEIGHT_SAMPLE);
    measures.progress_text_width = dc.GetTextExtent(wx_string_from_utf8(longest_progress_text())).x;

    // A button that is never shown measures the row buttons' labels.
    wxButton* probe = new_row_button(this, _("Remove"), wxDefaultPosition, wxDefaultSize);
    measures.remove_button_width = probe->GetBestSize().x;
    measures.button_height = probe->GetBestSize().y;
    measures.state_button_width = button_width_for(probe, {_("Start"), _("Stop"), _("Done")});
    delete probe;

    layout = download_row_layout(measures);
}

int Download_List_Canvas::height_for_rows(size_t rows) const
{
    return layout.height_for_rows(rows) + GetWindowBorderSize().y;
}

int Download_List_Canvas::layout_width() const
{
    // Below least_width, the rows stay wider than the client area and the canvas scrolls across
    // instead of overlapping parts.
    return std::max(GetClientSize().x, layout.least_width);
}

Download_List_Canvas::~Download_List_Canvas()
{
    // The timer is stopped before the workers go, so no tick polls a worker being destroyed. After
    // shutdown the worker vector is already empty.
    repaint_timer.Stop();
    wind_down_workers();
}

bool Download_List_Canvas::add_item(const Download_Item& item,
                                    const std::function<void()>& before_start)
{
    // A full list refuses without a message. After shutdown nothing is added, since no worker
    // could run.
    if (items.size() >= DOWNLOAD_LIST_CAPACITY || shut_down)
        return false;
    // Duplicates are matched by exact string equality of the URL or the target path.
    for (const auto& listed : items) {
        if (listed->video_url == item.video_url) {
            wxMessageBox(wxString::Format(_("This video has added to download list:\n%s"),
                                          wx_string_from_utf8(item.video_url)),
                         _("Add Download"), wxOK | wxICON_INFORMATION);
            return false;
        }
        if (listed->video_filepath == item.video_filepath) {
            wxMessageBox(wxString::Format(_("This video file has used by another video:\n%s"),
                                          wx_string_from_utf8(item.video_filepath)),
                         _("Add Download"), wxOK | wxICON_INFORMATION);
            return false;
        }
    }
    // This runs only after every check has passed, and before any worker exists for the item.
    if (before_start)
        before_start();

    // The item lives in a unique_ptr, so the pointer handed to its worker stays valid as the
    // vector grows.
    items.push_back(std::make_unique<Download_Item>(item));
    Download_Item* added = items.back().get();
    // A state that differs from last_state makes the next tick set the real label and save. The
    // button is created as "Stop" and may not match until then.
    added->last_state = DOWNLOAD_UNKNOWN;
    workers.push_back(std::make_unique<Download_Worker>(added));

    const size_t row = items.size() - 1;
    const int width = layout_width();
    // The virtual size grows first, because scrolled positions are computed against it. For
    // example, with row_height 50, row 2's top is 5 + 2 * 51 = 107 in logical coordinates.
    SetVirtualSize(width, layout.height_for_rows(items.size()));
    // Buttons are placed in window coordinates, so the logical position is shifted by the current
    // scroll.
    const wxPoint state_at = CalcScrolledPosition(wxPoint(width - layout.state_from_right, row_top(row)));
    const wxPoint remove_at = CalcScrolledPosition(wxPoint(width - layout.remove_from_right, row_top(row)));
    Item_Buttons pair;
    // The state button is as wide as the widest of its labels.
    pair.state_button = new_row_button(this, _("Stop"), state_at,
                                       wxSize(measures.state_button_width, wxDefaultCoord));
    pair.remove_button = new_row_button(this, _("Remove"), remove_at, wxDefaultSize);
    pair.state_button->Bind(wxEVT_BUTTON, &Download_List_Canvas::on_state_button, this);
    pair.remove_button->Bind(wxEVT_BUTTON, &Download_List_Canvas::on_remove_button, this);
    buttons.push_back(pair);
    // Only the new row's strip is invalidated; earlier rows do not change.
    RefreshRect(wxRect(CalcScrolledPosition(wxPoint(0, row_top(row))),
                       wxSize(width, layout.row_height)));

    // A stopped or done item gets a worker that is not started.
    if (added->state == DOWNLOAD_DOWNLOADING) {
        workers.back()->start();
        start_repainting();
    }
    if (loaded)
        save_list();
    return true;
}

void Download_List_Canvas::remove_item(size_t row)
{
    if (row >= items.size() || shut_down)
        return;
    if (items[row]->state == DOWNLOAD_DOWNLOADING
        && wxMessageBox(_("This video is downloading, do you want to stop and remove it ?"),
                        _("Remove Download"), wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    // The worker goes before the item it holds a pointer to.
    workers.erase(workers.begin() + row); // stops the transfer, ends the thread
    items.erase(items.begin() + row);
    buttons[row].state_button->Destroy();
    buttons[row].remove_button->Destroy();
    buttons.erase(buttons.begin() + row);
    // Every later row moves up one row pitch, e.g. 51 px, so its buttons move by the same amount.
    // Repainting the rows is left to the caller's update_layout.
    for (size_t later = row; later < buttons.size(); ++later)
        for (wxButton* button : {buttons[later].state_button, buttons[later].remove_button})
            button->Move(button->GetPosition() - wxPoint(0, layout.row_pitch()));
    save_list();
}

bool Download_List_Canvas::save_list()
{
    return store_downloads(items);
}

void Download_List_Canvas::load_list()
{
    // Read whole first: adding an item may write the same section.
    for (const Download_Item& stored : read_stored_downloads())
        add_item(stored);
}

void Download_List_Canvas::shutdown()
{
    // A second call does nothing, so the destructor's wind-down finds the workers already gone.
    if (shut_down)
        return;
    repaint_timer.Stop();
    // Saved while running downloads still show as running, so they start
    // again next time.
    save_list();
    wind_down_workers();
    // Set last: add_item, remove_item, start_repainting and the state button check this and do
    // nothing afterwards.
    shut_down = true;
}

void Download_List_Canvas::wind_down_workers()
{
    // All are told first, so their transfers end together, then each is joined.
    for (const auto& worker : workers)
        worker->begin_shutdown();
    workers.clear();
}

void Download_List_Canvas::update_layout()
{
    // A shorter virtual size after a removal also pulls the scroll position back into range.
    SetVirtualSize(layout_width(), layout.height_for_rows(items.size()));
    Refresh();
}

void Download_List_Canvas::place_buttons()
{
    const int width = layout_width();
    for (const Item_Buttons& pair : buttons) {
        const std::pair<wxButton*, int> placed[] = {
            {pair.state_button, width - layout.state_from_right},
            {pair.remove_button, width - layout.remove_from_right},
        };
        for (const auto& [button, x] : placed) {
            const wxPoint at = CalcUnscrolledPosition(button->GetPosition());
            // Only buttons off their column are moved. Move takes window coordinates, so the
            // logical x is compared and the scrolled point is passed.
            if (at.x != x)
                button->Move(CalcScrolledPosition(wxPoint(x, at.y)));
        }
    }
}

// The rows follow the canvas's width: as wide as the window, and never
// narrower than their parts need.
void Download_List_Canvas::on_size(wxSizeEvent& event)
{
    // Skipped so the scrolled window still handles its own resizing.
    event.Skip();
    // The virtual width changes only when the client width moved past least_width or within it.
    if (GetVirtualSize().x != layout_width())
        SetVirtualSize(layout_width(), layout.height_for_rows(items.size()));
    place_buttons();
}

bool Download_List_Canvas::update_controls()
{
    place_buttons();
    bool state_changed = false;
    for (size_t row = 0; row < buttons.size(); ++row) {
        Download_Item& item = *items[row];
        // The atomic state is read once, so the label and last_state agree even if the worker
        // changes it meanwhile.
        const int state = item.state;
        if (state != item.last_state) {
            if (state != DOWNLOAD_UNKNOWN)
                buttons[row].state_button->SetLabel(state_label(state));
            item.last_state = state;
            state_changed = true;
        }
    }
    // One save covers all rows whose state changed in this pass.
    if (state_changed)
        save_list();
    return state_changed;
}

void Download_List_Canvas::paint_item(wxDC& dc, size_t row)
{
    const Download_Item& item = *items[row];
    // The workers are gone once the list has shut down.
    Download_Counts counts;
    // After shutdown the workers are gone, so rows are drawn without progress.
    if (row < workers.size()) {
        counts.received = workers[row]->received();
        counts.length = workers[row]->content_length();
    }
    draw_download_row(dc, layout, row_top(row), layout_width(), item.video_title, item.video_filepath,
                      row < workers.size() ? &counts : nullptr);
}

void Download_List_Canvas::paint_range(wxDC& dc, int y1, int y2)
{
    // Nothing is drawn when the update region ends above the first row.
    if (items.empty() || layout.row_at(y2) < 0)
        return;
    // Example with TOP_MARGIN 5 and pitch 51: y1 = 0 gives row -1, clamped to 0. y2 = 120 gives
    // (120 - 5) / 51 = 2, clamped to the last existing row.
    const size_t first = static_cast<size_t>(std::max(layout.row_at(y1), 0));
    const size_t last = std::min(static_cast<size_t>(layout.row_at(y2)), items.size() - 1);
    for (size_t row = first; row <= last; ++row)
        paint_item(dc, row);
}

void Download_List_Canvas::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // DoPrepareDC shifts the origin by the scroll, so rows are drawn at logical coordinates.
    DoPrepareDC(dc);
    dc.SetFont(font);
    const wxRect box = GetUpdateRegion().GetBox();
    const wxPoint top = CalcUnscrolledPosition(box.GetTopLeft());
    const wxPoint bottom = CalcUnscrolledPosition(box.GetBottomRight());
    paint_range(dc, top.y, bottom.y);
}

void Download_List_Canvas::start_repainting()
{
    // Nothing restarts the timer after shutdown, when there are no workers left to poll.
    if (!repaint_timer.IsRunning() && !shut_down)
        repaint_timer.Start(REPAINT_INTERVAL_MS);
}

bool Download_List_Canvas::refresh_changed_progress()
{
    const int bar_x = Download_Row_Layout::BAR_X;
    const int width = layout_width();
    bool changed = false;
    for (size_t row = 0; row < items.size(); ++row) {
        Item_Buttons& shown = buttons[row];
        const int64_t received = workers[row]->received();
        const int64_t length = workers[row]->content_length();
        // shown_received and shown_length start at -1, so the first tick repaints every row's
        // progress.
        if (received == shown.shown_received && length == shown.shown_length)
            continue;
        shown.shown_received = received;
        shown.shown_length = length;
        changed = true;
        // Only the part from the bar's left edge to the right edge is invalidated; the title and
        // path stay as drawn. The width is clamped to at least 1 px.
        RefreshRect(wxRect(CalcScrolledPosition(wxPoint(bar_x, row_top(row))),
                           wxSize(std::max(width - bar_x, 1), layout.row_height)));
    }
    return changed;
}

// Progress is polled: the counters and states are atomics the workers set.
// Once nothing runs and every row shows its last values, the polling ends
// until the next start: an idle list costs nothing.
void Download_List_Canvas::on_repaint_timer(wxTimerEvent&)
{
    const bool labels_changed = update_controls();
    const bool progress_changed = refresh_changed_progress();
    bool running = false;
    for (const auto& item : items)
        running = running || item->state == DOWNLOAD_DOWNLOADING;
    // A change in this tick keeps the timer alive for one more tick, so the final values are
    // polled again before it stops.
    if (!running && !labels_changed && !progress_changed)
        repaint_timer.Stop();
}

void Download_List_Canvas::on_state_button(wxCommandEvent& event)
{
    for (size_t row = 0; row < buttons.size(); ++row) {
        // The clicked row is found by comparing the button with the event's source.
        if (buttons[row].state_button != event.GetEventObject() || shut_down)
            continue;
        // A done or unknown item is neither started nor stopped by its button.
        if (items[row]->state == DOWNLOAD_DOWNLOADING)
            workers[row]->stop();
        else if (items[row]->state == DOWNLOAD_STOPPED)
            workers[row]->start();
        // The label and the progress follow the worker.
        start_repainting();
        return;
    }
}

void Download_List_Canvas::on_remove_button(wxCommandEvent& event)
{
    // The button goes with its row: not while its own click is handled.
    wxObject* clicked = event.GetEventObject();
    // The button's pointer is matched again later. If its row is gone by then, the loop finds
    // nothing and nothing happens.
    CallAfter([this, clicked] {
        for (size_t row = 0; row < buttons.size(); ++row) {
            if (buttons[row].remove_button != clicked)
                continue;
            remove_item(row);
            // This shrinks the virtual size and repaints the rows that moved up.
            update_layout();
            return;
        }
    });
}
