// Where the wall puts its players and which one a click or a key reaches.

#include "player/layout/tv_wall_layout.h"
#include "tests/player_layout/layout_values.h"

#include <gtest/gtest.h>

TEST(Tv_Wall_Layout, ColumnsFollowTheWidth)
{
    // Columns are the width over 170, rounded down, but at least one: 339 gives 1, 340 gives 2,
    // and 0, -5 or 169 still give one.
    struct Case {
        int width, columns;
    } cases[] = {{700, 4}, {169, 1}, {0, 1}, {-5, 1}, {170, 1}, {339, 1}, {340, 2}, {1700, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(wall_columns(c.width), c.columns) << c.width;
}

TEST(Tv_Wall_Layout, CellsAndFrames)
{
    // Frames step 170 across and 130 down but are 171 by 131, so neighbours share a pixel, and the
    // player sits 5 in: index 3 on four columns gives frame x 510 and player x 515.
    struct Case {
        int index, columns;
        Layout_Point player;
        Layout_Rect frame;
    } cases[] = {
        {0, 4, {5, 5}, {0, 0, 171, 131}},
        {3, 4, {515, 5}, {510, 0, 171, 131}},
        {4, 4, {5, 135}, {0, 130, 171, 131}}, // the fifth player starts the second row
        {5, 1, {5, 655}, {0, 650, 171, 131}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(wall_cell_position(c.index, c.columns), c.player);
        EXPECT_EQ(wall_cell_frame(c.index, c.columns), c.frame);
    }
}

TEST(Tv_Wall_Layout, FrameStripsSurroundThePlayer)
{
    // Strips come back in the order top, left, right, bottom and leave a 160 by 120 hole where the
    // player sits: left 5 wide, right 6, top 5 high, bottom 6.
    struct Case {
        int index, columns;
        Layout_Rect top, left, right, bottom;
    } cases[] = {
        {0, 4, {0, 0, 171, 5}, {0, 5, 5, 120}, {165, 5, 6, 120}, {0, 125, 171, 6}},
        {5, 4, {170, 130, 171, 5}, {170, 135, 5, 120}, {335, 135, 6, 120}, {170, 255, 171, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto strips = wall_cell_frame_strips(c.index, c.columns);
        EXPECT_EQ(strips[0], c.top);
        EXPECT_EQ(strips[1], c.left);
        EXPECT_EQ(strips[2], c.right);
        EXPECT_EQ(strips[3], c.bottom);
    }
}

TEST(Tv_Wall_Layout, ClickFindsTheCellUnderIt)
{
    // Five players on a 4-column wall.
    struct Case {
        // Hit testing uses the 170 by 130 step, so a shared pixel goes to the later cell, and
        // (171, 131) is index 5, past the count of 5, hence -1.
        int x, y, index;
    } cases[] = {
        {0, 0, 0},     {169, 129, 0}, {170, 0, 1},   {0, 130, 4}, // a frame's edge counts
        {171, 131, -1},                                          // below the last row
        {0, 260, -1},  {680, 0, -1},                              // right of the columns
        {-1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall_cell_at(c.x, c.y, 4, 5), c.index) << c.x << "," << c.y;
}

TEST(Tv_Wall_Layout, RegionCoversTheCellsItMeets)
{
    struct Case {
        // Ranges run in reading order, and first past last means none: the region below the rows
        // starts at row 3's index 12 and ends clamped to 4, and x beyond the columns counts as the
        // last column.
        int x1, y1, x2, y2, columns, count, first, last;
    } cases[] = {
        {0, 0, 699, 299, 4, 5, 0, 4},        // the whole wall
        {175, 5, 180, 10, 4, 5, 1, 1},       // inside one frame
        {175, 5, 180, 140, 4, 5, 1, 4},      // whole rows in between
        {0, 400, 100, 500, 4, 5, 12, 4},     // below every player: none
        {900, 0, 1000, 10, 4, 5, 3, 3},      // right of the columns: the last column
    };
    for (const Case& c : cases) {
        const Wall_Cell_Range range = wall_cells_in(c.x1, c.y1, c.x2, c.y2, c.columns, c.count);
        EXPECT_EQ(range.first, c.first) << c.x1 << "," << c.y1;
        EXPECT_EQ(range.last, c.last) << c.x2 << "," << c.y2;
    }
}

TEST(Tv_Wall_Layout, SingleModeSizes)
{
    // Modes 0 to 3 give half, same, double and same size; a zero or negative size falls back to
    // 320 by 240 before halving, and each side stops at 4096 on its own, so 6000 by 4000 gives
    // 4096 by 4000.
    struct Case {
        int width, height, mode;
        Layout_Size size;
    } cases[] = {
        {640, 360, 0, {320, 180}},
        {640, 360, 1, {640, 360}},
        {640, 360, 2, {1280, 720}},
        {640, 360, 3, {640, 360}},
        {0, 0, 1, {320, 240}},         // no video size yet
        {0, 0, 0, {160, 120}},
        {641, 361, 0, {320, 180}},
        {100000, 50000, 1, {4096, 4096}}, // a stream's size is bounded
        {3000, 2000, 2, {4096, 4000}},
        {-640, 360, 1, {320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        EXPECT_EQ(single_mode_size(c.width, c.height, c.mode), c.size);
    }
}

TEST(Tv_Wall_Layout, CentredWhereItFits)
{
    // Centring is done per axis by halving the free space, (800 - 320) / 2 = 240, and an axis that
    // does not fit, or an empty area, gets 0.
    struct Case {
        Layout_Size size, area;
        Layout_Point position;
    } cases[] = {
        {{320, 180}, {800, 600}, {240, 210}},
        {{1280, 720}, {800, 600}, {0, 0}},
        {{1280, 100}, {800, 600}, {0, 250}},
        {{800, 600}, {800, 600}, {0, 0}},
        {{320, 240}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centred_position(c.size, c.area), c.position);
}

TEST(Tv_Wall_Layout, KeysMoveTheSelection)
{
    // Seven players in 3 columns: rows 0-2, 3-5, 6.
    struct Case {
        // Up and down move by the 3 columns only while staying within 0 to 6, so down from 4 stays
        // put while down from 3 reaches 6; edges hold, home gives 0, end gives 6 and other keys
        // keep the selection.
        Wall_Key key;
        int selected, target;
    } cases[] = {
        {Wall_Key::left, 4, 3}, {Wall_Key::left, 0, 0},  {Wall_Key::right, 4, 5},
        {Wall_Key::right, 6, 6}, {Wall_Key::up, 4, 1},   {Wall_Key::up, 2, 2},
        {Wall_Key::down, 1, 4}, {Wall_Key::down, 4, 4},  {Wall_Key::down, 3, 6},
        {Wall_Key::home, 5, 0}, {Wall_Key::end, 1, 6},   {Wall_Key::other, 4, 4},
        {Wall_Key::other, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wall_key_target(c.key, c.selected, 7, 3), c.target)
            << "key " << static_cast<int>(c.key) << " from " << c.selected;
}
