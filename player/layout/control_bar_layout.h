#pragma once
// Where the control bar's parts lie and which one a click reaches. The
// window draws at these places; its drawing and values are beside it.

#include "player/layout/layout_geometry.h"

constexpr int CONTROLLER_WIDTH = 466;
constexpr int CONTROLLER_HEIGHT = 78;

// From the bar's top-left corner. The top row holds previous, play/pause,
// stop and next, then the progress bar and the time text; below it the
// title; the bottom row holds close and the four sizes on the left,
// download and bookmark at the right edge.
constexpr int CONTROLLER_TOP_ROW_Y = 8;
constexpr int CONTROLLER_BOTTOM_ROW_Y = 54;
constexpr int CONTROLLER_BUTTON_SIZE = 16;
constexpr int CONTROLLER_TITLE_X = 16;
constexpr int CONTROLLER_TITLE_Y = 27;
constexpr int CONTROLLER_BAR_X = 80;
// The right group starts this far from the bar's right edge.
constexpr int CONTROLLER_RIGHT_GROUP_OFFSET = 48;

enum class Video_Controller_Action {
    NONE,
    PREVIOUS,
    TOGGLE_PAUSE,
    STOP,
    NEXT,
    PROGRESS_BAR,
    CLOSE,
    HALF_SIZE,
    NORMAL_SIZE,
    DOUBLE_SIZE,
    FOURTH_SIZE,
    DOWNLOAD,
    BOOKMARK,
};

// What a change of one value has to redraw, on a bar `width` pixels wide
// whose texts are `text_height` pixels tall: the play/pause button; the
// progress bar with its marker and the time text.
Layout_Rect video_controller_icon_area();
Layout_Rect video_controller_progress_area(int width, int text_height);

// The button under (x, y) on a bar drawn `width` pixels wide.
Video_Controller_Action video_controller_action_at(int x, int y, int width);
