#include "panes/download/download_list_canvas.h"

#include "core/text/toolkit_text.h"
#include "panes/download/download_list_store.h"
#include "panes/download/download_progress.h"
#include "panes/download/download_row_text.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>

namespace {

constexpr int ROW_HEIGHT = 50;
constexpr int STATE_BUTTON_FROM_RIGHT = 140;
constexpr int REMOVE_BUTTON_FROM_RIGHT = 85;

wxString state_label(int state)
{
    switch (state) {
    case DOWNLOAD_STOPPED: return _("Start");
    case DOWNLOAD_DOWNLOADING: return _("Stop");
    case DOWNLOAD_COMPLETED: return _("Done");
    default: return wxString();
    }
}

} // namespace

Download_List_Canvas::Download_List_Canvas(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, wxASCII_STR("panel")),
      font(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxASCII_STR("Arial"))),
      repaint_timer(this)
{
    items.reserve(DOWNLOAD_LIST_CAPACITY);
    SetMinSize(wxSize(800, 50));
    SetBackgroundColour(*wxWHITE);
    SetScrollRate(10, 10);
    EnableScrolling(true, true);
    SetVirtualSize(0, 0);
    Bind(wxEVT_PAINT, &Download_List_Canvas::on_paint, this);
    Bind(wxEVT_SIZE, &Download_List_Canvas::on_size, this);
    Bind(wxEVT_TIMER, &Download_List_Canvas::on_repaint_timer, this, repaint_timer.GetId());
    load_list();
    loaded = true;
    // The first pass gives the loaded rows their labels.
    start_repainting();
}

Download_List_Canvas::~Download_List_Canvas()
{
    repaint_timer.Stop();
    wind_down_workers();
}

bool Download_List_Canvas::add_item(const Download_Item& item,
                                    const std::function<void()>& before_start)
{
    if (items.size() >= DOWNLOAD_LIST_CAPACITY || shut_down)
        return false;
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
    if (before_start)
        before_start();

    items.push_back(std::make_unique<Download_Item>(item));
    Download_Item* added = items.back().get();
    added->last_state = DOWNLOAD_UNKNOWN;
    workers.push_back(std::make_unique<Download_Worker>(added));

    const size_t row = items.size() - 1;
    const int width = GetClientSize().x;
    SetVirtualSize(width, row_top(items.size()) + 5);
    const wxPoint state_at = CalcScrolledPosition(wxPoint(width - STATE_BUTTON_FROM_RIGHT, row_top(row)));
    const wxPoint remove_at = CalcScrolledPosition(wxPoint(width - REMOVE_BUTTON_FROM_RIGHT, row_top(row)));
    Item_Buttons pair;
    pair.state_button = new wxButton(this, wxID_ANY, _("Stop"), state_at, wxDefaultSize,
                                     wxBU_EXACTFIT, wxDefaultValidator, wxASCII_STR("button"));
    pair.remove_button = new wxButton(this, wxID_ANY, _("Remove"), remove_at, wxDefaultSize,
                                      wxBU_EXACTFIT, wxDefaultValidator, wxASCII_STR("button"));
    pair.state_button->Bind(wxEVT_BUTTON, &Download_List_Canvas::on_state_button, this);
    pair.remove_button->Bind(wxEVT_BUTTON, &Download_List_Canvas::on_remove_button, this);
    buttons.push_back(pair);
    RefreshRect(wxRect(CalcScrolledPosition(wxPoint(0, row_top(row))),
                       wxSize(std::max(width, 1), ROW_HEIGHT)));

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
    workers.erase(workers.begin() + row); // stops the transfer, ends the thread
    items.erase(items.begin() + row);
    buttons[row].state_button->Destroy();
    buttons[row].remove_button->Destroy();
    buttons.erase(buttons.begin() + row);
    for (size_t later = row; later < buttons.size(); ++later)
        for (wxButton* button : {buttons[later].state_button, buttons[later].remove_button})
            button->Move(button->GetPosition() - wxPoint(0, ROW_PITCH));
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
    if (shut_down)
        return;
    repaint_timer.Stop();
    // Saved while running downloads still show as running, so they start
    // again next time.
    save_list();
    wind_down_workers();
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
    SetVirtualSize(GetClientSize().x, row_top(items.size()) + 5);
    Refresh();
}

bool Download_List_Canvas::update_controls()
{
    const int width = GetClientSize().x;
    bool state_changed = false;
    for (size_t row = 0; row < buttons.size(); ++row) {
        const std::pair<wxButton*, int> placed[] = {
            {buttons[row].state_button, width - STATE_BUTTON_FROM_RIGHT},
            {buttons[row].remove_button, width - REMOVE_BUTTON_FROM_RIGHT},
        };
        for (const auto& [button, x] : placed) {
            const wxPoint at = CalcUnscrolledPosition(button->GetPosition());
            if (at.x != x)
                button->Move(CalcScrolledPosition(wxPoint(x, at.y)));
        }
        Download_Item& item = *items[row];
        const int state = item.state;
        if (state != item.last_state) {
            if (state != DOWNLOAD_UNKNOWN)
                buttons[row].state_button->SetLabel(state_label(state));
            item.last_state = state;
            state_changed = true;
        }
    }
    if (state_changed)
        save_list();
    return state_changed;
}

void Download_List_Canvas::paint_item(wxDC& dc, size_t row)
{
    const int top = row_top(row);
    const Download_Item& item = *items[row];
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    wrap_text(dc, 5, top + 3, 200, 44, item.video_title);
    wrap_text(dc, 210, top + 3, 220, 44, item.video_filepath);
    if (row < workers.size())
        draw_download_progress(dc, top, GetClientSize().x, workers[row]->received(),
                               workers[row]->content_length());
}

void Download_List_Canvas::paint_range(wxDC& dc, int y1, int y2)
{
    if (items.empty() || y2 < TOP_MARGIN)
        return;
    y1 = std::max(y1, TOP_MARGIN);
    const size_t first = static_cast<size_t>((y1 - TOP_MARGIN) / ROW_PITCH);
    const size_t last = std::min(static_cast<size_t>((y2 - TOP_MARGIN) / ROW_PITCH), items.size() - 1);
    for (size_t row = first; row <= last; ++row)
        paint_item(dc, row);
}

void Download_List_Canvas::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    dc.SetFont(font);
    const wxRect box = GetUpdateRegion().GetBox();
    const wxPoint top = CalcUnscrolledPosition(box.GetTopLeft());
    const wxPoint bottom = CalcUnscrolledPosition(box.GetBottomRight());
    paint_range(dc, top.y, bottom.y);
}

void Download_List_Canvas::start_repainting()
{
    if (!repaint_timer.IsRunning() && !shut_down)
        repaint_timer.Start(REPAINT_INTERVAL_MS);
}

bool Download_List_Canvas::refresh_changed_progress()
{
    const int width = GetClientSize().x;
    bool changed = false;
    for (size_t row = 0; row < items.size(); ++row) {
        Item_Buttons& shown = buttons[row];
        const int64_t received = workers[row]->received();
        const int64_t length = workers[row]->content_length();
        if (received == shown.shown_received && length == shown.shown_length)
            continue;
        shown.shown_received = received;
        shown.shown_length = length;
        changed = true;
        RefreshRect(wxRect(CalcScrolledPosition(wxPoint(440, row_top(row))),
                           wxSize(std::max(width - 440, 1), ROW_HEIGHT)));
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
    if (!running && !labels_changed && !progress_changed)
        repaint_timer.Stop();
}

void Download_List_Canvas::on_size(wxSizeEvent& event)
{
    // The buttons keep to the right edge and the bars stretch with it.
    update_controls();
    Refresh();
    event.Skip();
}

void Download_List_Canvas::on_state_button(wxCommandEvent& event)
{
    for (size_t row = 0; row < buttons.size(); ++row) {
        if (buttons[row].state_button != event.GetEventObject() || shut_down)
            continue;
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
    CallAfter([this, clicked] {
        for (size_t row = 0; row < buttons.size(); ++row) {
            if (buttons[row].remove_button != clicked)
                continue;
            remove_item(row);
            update_layout();
            return;
        }
    });
}
