#pragma once
// Where the parts of a download row lie. The places the list was designed
// with are the least ones: where this platform's font or buttons need
// more room, texts move down and buttons move left by what they measure,
// rows grow, and the canvas lays its rows out wider than its window (and
// scrolls) rather than let the parts overlap.

#include "panes/video_list/text_wrap.h"

#include <cstddef>

// What the font and the buttons measure.
struct Download_Row_Measures {
    int line_height = WRAP_LINE_HEIGHT;
    int progress_text_width = 0; // the longest progress text
    int state_button_width = 0;  // for the widest of its labels
    int remove_button_width = 0;
    int button_height = 0;
};

struct Download_Row_Layout {
    static constexpr int TOP_MARGIN = 5; // above the first row
    static constexpr int TEXT_TOP = 3;   // the title's and path's first line, in the row
    static constexpr int TITLE_X = 5;
    static constexpr int TITLE_WIDTH = 200;
    static constexpr int PATH_X = 210;
    static constexpr int PATH_WIDTH = 220;
    static constexpr int BAR_X = 440;
    static constexpr int BAR_TOP = 3;
    static constexpr int BAR_HEIGHT = 16;

    Line_Spacing lines;
    int field_height = 44;      // of the title and the path
    int progress_text_top = 20; // in the row
    int row_height = 50;        // rows are one pixel more apart
    // The buttons' left edges and the bar's right end, from the right edge.
    int state_from_right = 140;
    int remove_from_right = 85;
    int bar_from_right = 150;
    // The rows are laid out at least this wide.
    int least_width = 800;

    int row_pitch() const { return row_height + 1; }
    int row_top(size_t row) const { return TOP_MARGIN + static_cast<int>(row) * row_pitch(); }
    // The row under `y`, which may be past the last row; -1 above the first.
    int row_at(int y) const { return y < TOP_MARGIN ? -1 : (y - TOP_MARGIN) / row_pitch(); }
    // The height that shows `rows` rows whole.
    int height_for_rows(size_t rows) const { return row_top(rows) + TOP_MARGIN; }
    // The bar's width in rows `width` wide; none when it is 0 or less.
    int bar_width(int width) const { return width - BAR_X - bar_from_right; }
};

Download_Row_Layout download_row_layout(const Download_Row_Measures& measures);
