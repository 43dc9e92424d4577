// Which part of the control bar a click reaches.

#include "player/layout/control_bar_layout.h"

#include <gtest/gtest.h>

namespace {

using Action = Video_Controller_Action;

} // namespace

TEST(Control_Bar_Clicks, ActionTable)
{
    // Each case is a click point and the action expected there, picked on the first and last pixel
    // of each region: previous covers x 16 to 31 and y 8 to 23, so x 15 or y 24 gives NONE.
    struct Case {
        int x, y;
        Action action;
    } cases[] = {
        {16, 8, Action::PREVIOUS},      {31, 23, Action::PREVIOUS},
        {32, 8, Action::TOGGLE_PAUSE},  {33, 8, Action::TOGGLE_PAUSE},
        {33, 24, Action::NONE},         {33, 7, Action::NONE},
        {48, 8, Action::STOP},          {64, 8, Action::NEXT},
        {79, 20, Action::NEXT},         {80, 8, Action::PROGRESS_BAR},
        {465, 8, Action::PROGRESS_BAR}, {466, 8, Action::NONE},
        {15, 8, Action::NONE},          {16, 54, Action::CLOSE},
        {32, 54, Action::NONE},         {40, 54, Action::HALF_SIZE},
        {64, 69, Action::NORMAL_SIZE},  {88, 54, Action::DOUBLE_SIZE},
        {112, 54, Action::FOURTH_SIZE}, {127, 54, Action::FOURTH_SIZE},
        {128, 54, Action::NONE},        {417, 54, Action::NONE},
        {418, 54, Action::DOWNLOAD},    {433, 54, Action::DOWNLOAD},
        {434, 54, Action::NONE},        {442, 54, Action::BOOKMARK},
        {457, 69, Action::BOOKMARK},    {458, 54, Action::NONE},
        {442, 70, Action::NONE},        {20, 40, Action::NONE},
    };
    for (const Case& c : cases) {
        // Puts the case's coordinates into any failure message, since the table's rows have no
        // names.
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(video_controller_action_at(c.x, c.y, CONTROLLER_WIDTH), c.action);
    }
    // The right group follows the width.
    EXPECT_EQ(video_controller_action_at(552, 54, 600), Action::DOWNLOAD);
    // Both expected points lie 134 right of their default-width cases at 418 and 442, so download
    // and bookmark move together with the width.
    EXPECT_EQ(video_controller_action_at(576, 54, 600), Action::BOOKMARK);
}
