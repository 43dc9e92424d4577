/*
 * Maps between entry indices and canvas points for the result grid. Cells run row-major below the
 * header band, and each takes its Cell_Size plus a one-pixel gap to the right and below. index_at
 * and cells_in turn points into indices, while cell_origin and action_at go from an index back to
 * places. selection_after moves a selected index by key within the same columns and count. All of
 * these read the grid's columns, count, cell and icons, which the caller keeps current.
 */
#include "panes/video_list/cell_grid.h"

#include <algorithm>

void Cell_Grid::cell_origin(int index, int& x, int& y) const
{
    // Row-major example: with 2 columns and a 320 x 120 cell, index 3 sits in column 1 and row 1,
    // at (321, 121 + 30 = 151).
    x = pitch_x() * (index % columns);
    y = pitch_y() * (index / columns) + HEADER_HEIGHT;
}

int Cell_Grid::index_at(int x, int y) const
{
    if (x < 0 || y < HEADER_HEIGHT)
        return -1;
    const int column = x / pitch_x();
    if (column >= columns)
        return -1;
    // Example: with 2 columns and a 321 x 121 pitch, the point (400, 200) is in column 1 and row
    // 170 / 121 = 1, giving index 3.
    const int index = (y - HEADER_HEIGHT) / pitch_y() * columns + column;
    return index < count ? index : -1;
}

Cell_Action Cell_Grid::action_at(int index, int x, int y) const
{
    int cell_x = 0, cell_y = 0;
    cell_origin(index, cell_x, cell_y);
    // The icons lie in one row at icons.y from the cell's top, so the height is tested once before
    // the three columns are tried.
    const int oy = cell_y + icons.y;
    if (y < oy || y > oy + ICON_SIZE)
        return Cell_Action::NONE;
    const Cell_Action actions[] = {Cell_Action::PLAY, Cell_Action::DOWNLOAD, Cell_Action::ADD};
    for (int i = 0; i < 3; ++i) {
        const int ox = cell_x + icons.x + i * ICON_PITCH;
        if (x >= ox && x <= ox + ICON_SIZE)
            return actions[i];
    }
    return Cell_Action::NONE;
}

bool Cell_Grid::cells_in(int x0, int y0, int x1, int y1, int& first, int& last) const
{
    // Clamping y0 to the header makes a rectangle that starts in the header count from the first
    // row. Inside the lambda, x is clamped to the valid columns.
    y0 = std::max(y0, HEADER_HEIGHT);
    if (y1 < y0 || x1 < 0 || count == 0)
        return false;
    const auto index = [this](int x, int y) {
        return std::min(std::max(x, 0) / pitch_x(), columns - 1) + (y - HEADER_HEIGHT) / pitch_y() * columns;
    };
    first = index(x0, y0);
    if (first >= count)
        return false;
    // last is clamped to the final entry, so a rectangle reaching past the last row still returns
    // true.
    last = std::min(index(x1, y1), count - 1);
    return true;
}

int columns_for_width(int width, const Cell_Size& cell)
{
    // Each cell takes its width plus a one-pixel gap. A window narrower than one cell still gets
    // one column.
    return std::max(1, width / (cell.width + 1));
}

int selection_after(int selected, Selection_Key key, int columns, int count)
{
    if (selected < 0 || count <= 0)
        return selected;
    const int last = count - 1;
    switch (key) {
    case Selection_Key::LEFT:
        return std::max(selected - 1, 0);
    case Selection_Key::HOME:
        return 0;
    case Selection_Key::UP:
        // UP and DOWN leave the selection where it is when a whole row's step would go outside the
        // list; they do not clamp to an end.
        return selected - columns < 0 ? selected : selected - columns;
    case Selection_Key::RIGHT:
        return std::min(selected + 1, last);
    case Selection_Key::END:
        return last;
    case Selection_Key::DOWN:
        return selected + columns > last ? selected : selected + columns;
    }
    return selected;
}
