#pragma once
// Where the toolbar's tools lie: each tool has a cell, at least 80 pixels
// wide and wider where a label needs more, with a tool area in the middle
// and 8 pixels of gap on either side; the icon and the label are centred
// in the tool area.

#include <cstddef>

constexpr int toolbar_tool_width = 64;
constexpr int toolbar_gap = 16;
constexpr int toolbar_cell_width = toolbar_tool_width + toolbar_gap;
// The icon's and the label's tops.
constexpr int toolbar_icon_y = 4;
constexpr int toolbar_label_y = 54;
// The strip is at least this high.
constexpr int toolbar_height = 80;

// The cell width that gives a label `label_width` wide its tool area.
int toolbar_cell_width_for(int label_width);

// The strip's height for labels `label_height` high.
int toolbar_height_for(int label_height);

// The index of the tool whose area holds `x`, or -1 for a gap, a negative
// x, or a place right of the last of `tool_count` tools. Only x counts: the
// whole column of a tool's area is the tool.
int toolbar_tool_at(int x, size_t tool_count, int cell_width = toolbar_cell_width);

// The tools an update rectangle from `x` spanning `width` pixels touches.
struct Toolbar_Tool_Span {
    int first = 0;
    int last = -1; // less than first when no tool is touched
    bool empty() const { return last < first; }
};
Toolbar_Tool_Span toolbar_tools_in(int x, int width, size_t tool_count,
                                   int cell_width = toolbar_cell_width);

// The left edge for an item `item_width` wide in the tool area of the cell
// starting at `cell_x`: centred when narrower than the area, else at its
// left edge.
int toolbar_item_x(int cell_x, int item_width, int cell_width = toolbar_cell_width);

// The left edge of tool `index`'s cell.
inline int toolbar_cell_x(size_t index, int cell_width = toolbar_cell_width)
{
    return static_cast<int>(index) * cell_width;
}
