#pragma once
// Where the toolbar's tools lie: each tool has a cell 80 pixels wide, a
// 64-pixel tool area in the middle and 8 pixels of gap on either side.

#include <cstddef>

constexpr int toolbar_tool_width = 64;
constexpr int toolbar_gap = 16;
constexpr int toolbar_cell_width = toolbar_tool_width + toolbar_gap;

// The index of the tool whose area holds `x`, or -1 for a gap, a negative
// x, or a place right of the last of `tool_count` tools. Only x counts: the
// whole column of a tool's area is the tool.
int toolbar_tool_at(int x, size_t tool_count);

// The tools an update rectangle from `x` spanning `width` pixels touches.
struct Toolbar_Tool_Span {
    int first = 0;
    int last = -1; // less than first when no tool is touched
    bool empty() const { return last < first; }
};
Toolbar_Tool_Span toolbar_tools_in(int x, int width, size_t tool_count);

// The left edge for an item `item_width` wide in the tool area of the cell
// starting at `cell_x`: centred when narrower than the area, else at its
// left edge.
int toolbar_item_x(int cell_x, int item_width);

// The left edge of tool `index`'s cell.
inline int toolbar_cell_x(size_t index)
{
    return static_cast<int>(index) * toolbar_cell_width;
}
