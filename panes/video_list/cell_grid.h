#pragma once
// Where the result list's cells lie in each view mode, what a point in the
// canvas hits, and where the selection keys move. Coordinates are the
// canvas's own (scrolling not applied).

#include "panes/video_list/cell_layout.h"

// The band above the cells that shows the list's title.
constexpr int HEADER_HEIGHT = 30;

enum class Cell_Action { NONE, PLAY, DOWNLOAD, ADD };

// Which selection key was pressed.
enum class Selection_Key { LEFT, RIGHT, UP, DOWN, HOME, END };

struct Cell_Grid {
    int mode = VIEW_DETAIL;
    Cell_Size cell{320, 120};
    int columns = 1; // at least 1
    int count = 0;   // entries shown
    Cell_Point icons{5, 102}; // the first icon's place in a cell

    int pitch_x() const { return cell.width + 1; }
    int pitch_y() const { return cell.height + 1; }
    int rows() const { return (count + columns - 1) / columns; }
    int virtual_width() const { return pitch_x() * columns; }
    int virtual_height() const { return pitch_y() * rows() + HEADER_HEIGHT + 5; }

    // The corner of the cell of `index`.
    void cell_origin(int index, int& x, int& y) const;
    // The entry under the point; -1 in the header band, right of the last
    // column, below the last entry or left of or above the canvas.
    int index_at(int x, int y) const;
    // The icon under the point in the cell of `index`; edges count.
    Cell_Action action_at(int index, int x, int y) const;
    // The first and the last index of the cells the rectangle from (x0, y0)
    // to (x1, y1) touches; false when it touches none.
    bool cells_in(int x0, int y0, int x1, int y1, int& first, int& last) const;
};

// The number of columns a `width` pixels wide window holds, at least 1.
int columns_for_width(int width, const Cell_Size& cell);

// The selection after `key`: the same index where the key cannot move it.
// Nothing moves when nothing is selected.
int selection_after(int selected, Selection_Key key, int columns, int count);
