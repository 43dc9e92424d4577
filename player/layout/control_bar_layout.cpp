/*
 * Fixed pixel places of the bar's buttons, from its top-left corner, and a hit test that tries the
 * top row, then the bottom row's left buttons, then the right-hand group.
 */
#include "player/layout/control_bar_layout.h"

#include <algorithm>

namespace {

bool within(int value, int from, int length)
{
    // Half-open: a 16-pixel button at 16 covers x 16 through 31.
    return value >= from && value < from + length;
}

} // namespace

Layout_Rect video_controller_icon_area()
{
    return {32, CONTROLLER_TOP_ROW_Y, CONTROLLER_BUTTON_SIZE, CONTROLLER_BUTTON_SIZE};
}

Layout_Rect video_controller_progress_area(int width, int text_height)
{
    // Runs from x 80 to the right edge, as tall as the taller of a button and the text; a bar
    // under 80 wide gives width 0.
    return {CONTROLLER_BAR_X, CONTROLLER_TOP_ROW_Y, std::max(width - CONTROLLER_BAR_X, 0),
            std::max(CONTROLLER_BUTTON_SIZE, text_height)};
}

Video_Controller_Action video_controller_action_at(int x, int y, int width)
{
    using Action = Video_Controller_Action;
    if (within(y, CONTROLLER_TOP_ROW_Y, CONTROLLER_BUTTON_SIZE)) {
        const Action top_row[] = {Action::PREVIOUS, Action::TOGGLE_PAUSE, Action::STOP,
                                  Action::NEXT};
        // Top-row buttons sit back to back from x 16, so x 40 falls in play/pause, which covers 32
        // through 47.
        for (int i = 0; i < 4; ++i)
            if (within(x, 16 + i * CONTROLLER_BUTTON_SIZE, CONTROLLER_BUTTON_SIZE))
                return top_row[i];
        if (x >= CONTROLLER_BAR_X && x < width)
            return Action::PROGRESS_BAR;
        return Action::NONE;
    }
    if (!within(y, CONTROLLER_BOTTOM_ROW_Y, CONTROLLER_BUTTON_SIZE))
        return Action::NONE;
    const Action bottom_row[] = {Action::CLOSE, Action::HALF_SIZE, Action::NORMAL_SIZE,
                                 Action::DOUBLE_SIZE, Action::FOURTH_SIZE};
    // Bottom-row buttons are 24 apart, so the 8-pixel gaps miss: x 34 hits nothing.
    for (int i = 0; i < 5; ++i)
        if (within(x, 16 + i * 24, CONTROLLER_BUTTON_SIZE))
            return bottom_row[i];
    // On a 466-wide bar, download covers 418 through 433 and bookmark covers 442 through 457.
    const int right_group = width - CONTROLLER_RIGHT_GROUP_OFFSET;
    if (within(x, right_group, CONTROLLER_BUTTON_SIZE))
        return Action::DOWNLOAD;
    if (within(x, right_group + 24, CONTROLLER_BUTTON_SIZE))
        return Action::BOOKMARK;
    return Action::NONE;
}
