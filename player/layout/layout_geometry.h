#pragma once
// Player layouts: where the wall and the control bar put things, in plain
// numbers that the windows turn into the toolkit's types (no toolkit here).
//
// Points, sizes and rectangles in pixels of a window's client area.

struct Layout_Point {
    int x = 0;
    int y = 0;
};

struct Layout_Size {
    int width = 0;
    int height = 0;
};

struct Layout_Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
