/*
 * Widens the designed row layout to fit the measured font and buttons. Each value is the larger of
 * its default and what the measures need, so nothing shrinks below the design.
 */
#include "panes/download/download_row_layout.h"

#include <algorithm>

namespace {

// Between two buttons, and between a text and a button.
constexpr int BUTTON_GAP = 5;
constexpr int TEXT_GAP = 10;

} // namespace

Download_Row_Layout download_row_layout(const Download_Row_Measures& measures)
{
    Download_Row_Layout layout;
    layout.lines = line_spacing_for(measures.line_height);
    layout.field_height = std::max(layout.field_height, field_height_for(3, layout.lines));
    layout.progress_text_top = std::max(layout.progress_text_top,
                                        Download_Row_Layout::BAR_TOP + Download_Row_Layout::BAR_HEIGHT + 1);
    // For example, a field height of 44 needs 3 + 44 + 3 = 50. Buttons 30 px high need 31.
    layout.row_height = std::max({layout.row_height,
                                  Download_Row_Layout::TEXT_TOP + layout.field_height + 3,
                                  layout.progress_text_top + layout.lines.height + 2,
                                  measures.button_height + 1});

    // The buttons are counted from the right edge: remove sits its width plus a gap in, state
    // further in by its own width plus a gap. The bar ends one gap before state.
    layout.remove_from_right = std::max(layout.remove_from_right, measures.remove_button_width + TEXT_GAP);
    layout.state_from_right = std::max(layout.state_from_right,
                                       layout.remove_from_right + measures.state_button_width + BUTTON_GAP);
    layout.bar_from_right = std::max(layout.bar_from_right, layout.state_from_right + TEXT_GAP);
    // The least width is the bar's start, plus the longest progress text, plus a gap, plus both
    // buttons.
    layout.least_width = std::max(layout.least_width, Download_Row_Layout::BAR_X + measures.progress_text_width
                                                          + TEXT_GAP + layout.state_from_right);
    return layout;
}
