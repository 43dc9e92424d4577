#pragma once
// How big the main frame starts and how wide or high its docked panes are
// at first: from the display's work area, what the docking layout takes
// around the panes, and what each pane needs to show its content. The
// panes never get less than their minimum sizes, and neither does the
// frame, so that the centre pane keeps its own.

#include <wx/gdicmn.h>

// What the frame and its docking layout take besides the pane windows.
struct Frame_Chrome {
    int sash = 0;        // between a resizable dock and its neighbour
    int pane_border = 0; // each side of a bordered pane
    int caption = 0;     // a captioned pane's caption
    wxSize frame_extra;  // the frame's size less its client area (menu bar)
};

// Sizes of the pane windows, without the layout's borders and captions.
struct Frame_Pane_Sizes {
    int toolbar_height = 0;
    int video_box_width = 0;
    int video_list_width = 0;
    // Wider still where the screen allows (the list's longest row), as
    // long as the centre pane keeps `main_width`, what it shows whole.
    int video_list_row_width = 0;
    int main_width = 0;
    int download_height = 0;
    wxSize video_box_min, video_list_min, download_min, main_min;
    // The heights below which the controls of the side panes and of the
    // centre pane would be squeezed.
    int side_content_height = 0;
    int main_content_height = 0;
};

struct Frame_Size_Plan {
    wxSize frame;   // before it is maximised
    wxSize minimum; // of the frame: every pane keeps its minimum
    int video_box_width = 0;
    int video_list_width = 0;
    int download_height = 0;
};

// `wanted` holds the panes' wanted sizes and their minimums. The frame is
// 80 % of the work area, at least 1024 x 700 and at least what the
// wanted panes need, but no more than the work area, unless the panes'
// minimums need more. The Video Box gets at most a quarter of the work
// area's width. Side panes give up width (the list first, then the
// box) and the download pane height, down to their minimums, before the
// centre pane goes below its minimum. The list grows from its wanted
// width towards its row width only with room the centre pane does not
// need for its own wanted width.
Frame_Size_Plan plan_frame_size(const wxSize& work_area, const Frame_Chrome& chrome,
                                const Frame_Pane_Sizes& wanted);
