#pragma once
// The download list: one row per download with its title, target path,
// progress and two buttons. It owns the downloads and their workers, keeps
// the list in the settings file, and while a download runs repaints the
// progress that changed every 300 ms from a timer on the GUI thread.

#include "panes/download/download_row_layout.h"
#include "stores/download/download_item.h"
#include "stores/download/download_worker.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

class Download_List_Canvas : public wxScrolledWindow {
public:
    static constexpr size_t DOWNLOAD_LIST_CAPACITY = 80;
    static constexpr int REPAINT_INTERVAL_MS = 300;

    // Reads the stored list and starts the downloads stored as running.
    explicit Download_List_Canvas(wxWindow* parent);
    // Stops and joins the workers that `shutdown` has not.
    ~Download_List_Canvas() override;

    // Adds a copy of `item` as the last row, unless the list is full
    // (silently) or already holds its address or its path (saying so).
    // `before_start` runs once the item is accepted, before its worker may
    // touch the file. A downloading item starts at once. True when added.
    bool add_item(const Download_Item& item, const std::function<void()>& before_start = {});
    // Removes the row and stops its download; asks first when it is running.
    // The file stays on disk.
    void remove_item(size_t row);

    bool save_list();
    void load_list();
    // Saves the list, then stops every download; once, at close.
    void shutdown();

    // The virtual size for the rows, and the rows in view repainted.
    void update_layout();

    // True while the progress is looked at every 300 ms: from a start
    // until no download runs and every row shows its last values.
    bool is_repainting() const { return repaint_timer.IsRunning(); }

    size_t item_count() const { return items.size(); }
    const Download_Item& item(size_t row) const { return *items.at(row); }
    const Download_Worker& worker(size_t row) const { return *workers.at(row); }
    wxButton* state_button(size_t row) const { return buttons.at(row).state_button; }
    wxButton* remove_button(size_t row) const { return buttons.at(row).remove_button; }

    // Where the parts of a row lie in this canvas's font and buttons.
    const Download_Row_Layout& row_layout() const { return layout; }
    // Top of row `row` in logical coordinates.
    int row_top(size_t row) const { return layout.row_top(row); }
    // The height of a canvas that shows `rows` rows whole, its border
    // included.
    int height_for_rows(size_t rows) const;
    // How wide the rows are laid out: the window's width, or more where
    // the parts of a row need more (the canvas then scrolls across).
    int layout_width() const;

private:
    struct Item_Buttons {
        wxButton* state_button;
        wxButton* remove_button;
        // The worker's counters when the row's progress was last asked
        // to be drawn.
        int64_t shown_received = -1;
        int64_t shown_length = -1;
    };

    // Measures the font and the buttons the rows are laid out for.
    void measure_rows();
    void paint_item(wxDC& dc, size_t row);
    void paint_range(wxDC& dc, int y1, int y2);
    // Moves the buttons to the right edge and sets the state labels; the
    // list is saved when a state changed. True when a label changed.
    bool update_controls();
    // Moves the buttons to the right edge of the rows.
    void place_buttons();
    // Repaints the progress of the rows whose counters changed; true when
    // one did.
    bool refresh_changed_progress();
    void start_repainting();
    void wind_down_workers();

    void on_paint(wxPaintEvent& event);
    void on_size(wxSizeEvent& event);
    void on_repaint_timer(wxTimerEvent& event);
    void on_state_button(wxCommandEvent& event);
    void on_remove_button(wxCommandEvent& event);

    // Each item stays at its address while its worker lives.
    std::vector<std::unique_ptr<Download_Item>> items;
    std::vector<Item_Buttons> buttons;
    std::vector<std::unique_ptr<Download_Worker>> workers;
    wxFont font;
    Download_Row_Layout layout;
    Download_Row_Measures measures;
    wxTimer repaint_timer;
    bool loaded = false;
    bool shut_down = false;
};
