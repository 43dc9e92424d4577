/*
 * Players sit in 160 by 120 cells on a 170 by 130 pitch, filled row by row. Frames, player
 * corners, frame strips, hit tests, ranges and key moves all derive from that grid, and single
 * mode sizes and centres one player apart from it.
 */
#include "player/layout/tv_wall_layout.h"

#include <algorithm>

int wall_columns(int width)
{
    // 500 wide gives 2 columns, and anything under 170 still gives 1.
    return std::max(1, width / WALL_PITCH_X);
}

Layout_Point wall_cell_position(int index, int columns)
{
    const Layout_Rect frame = wall_cell_frame(index, columns);
    // Half the gap inside the frame: cell 0's player is at (5, 5).
    return {frame.x + WALL_GAP / 2, frame.y + WALL_GAP / 2};
}

Layout_Rect wall_cell_frame(int index, int columns)
{
    // One pixel over the pitch so neighbours share a line. Index 3 in 2 columns lies at (170,
    // 130).
    return {index % columns * WALL_PITCH_X, index / columns * WALL_PITCH_Y, WALL_PITCH_X + 1,
            WALL_PITCH_Y + 1};
}

std::array<Layout_Rect, 4> wall_cell_frame_strips(int index, int columns)
{
    const Layout_Rect frame = wall_cell_frame(index, columns);
    const Layout_Point player = wall_cell_position(index, columns);
    const int player_right = player.x + WALL_CELL_WIDTH; // the first column right of it
    const int below = player.y + WALL_CELL_HEIGHT;
    // For cell 0 the strips are 5 rows above, 5 columns to the left, 6 columns to the right from x
    // 165, and 6 rows below from y 125.
    return {Layout_Rect{frame.x, frame.y, frame.width, player.y - frame.y},
            Layout_Rect{frame.x, player.y, player.x - frame.x, WALL_CELL_HEIGHT},
            Layout_Rect{player_right, player.y, frame.x + frame.width - player_right,
                        WALL_CELL_HEIGHT},
            Layout_Rect{frame.x, below, frame.width, frame.y + frame.height - below}};
}

int wall_cell_at(int x, int y, int columns, int count)
{
    // Integer division rounds toward zero, so without this x -50 would map to column 0.
    if (x < 0 || y < 0)
        return -1;
    const int column = x / WALL_PITCH_X;
    const int index = y / WALL_PITCH_Y * columns + column;
    // Points in a gap count for the cell left of or above them. A column past the last or an index
    // past count gives -1.
    return column < columns && index < count ? index : -1;
}

Wall_Cell_Range wall_cells_in(int x1, int y1, int x2, int y2, int columns, int count)
{
    auto cell = [columns](int x, int y) {
        // Clamps negatives to 0 and columns to the last one, but not rows: x 1000 in 3 columns
        // picks column 2.
        return std::max(0, y) / WALL_PITCH_Y * columns +
               std::min(std::max(0, x) / WALL_PITCH_X, columns - 1);
    };
    // The end is capped at the last index; with count 0 that is -1, so first > last.
    return {cell(x1, y1), std::min(cell(x2, y2), count - 1)};
}

Layout_Size single_mode_size(int video_width, int video_height, int size_mode)
{
    Layout_Size size{320, 240};
    if (video_width > 0 && video_height > 0)
        size = {std::min(video_width, WALL_MAX_PLAYER_SIDE),
                std::min(video_height, WALL_MAX_PLAYER_SIDE)};
    // Other modes keep the size. In mode 2, 1920x1080 becomes 3840x2160 and 3000x2000 becomes
    // 4096x4000.
    if (size_mode == 0)
        size = {size.width / 2, size.height / 2};
    else if (size_mode == 2)
        size = {std::min(size.width * 2, WALL_MAX_PLAYER_SIDE),
                std::min(size.height * 2, WALL_MAX_PLAYER_SIDE)};
    return size;
}

Layout_Point centred_position(const Layout_Size& size, const Layout_Size& area)
{
    return {size.width < area.width ? (area.width - size.width) / 2 : 0,
            size.height < area.height ? (area.height - size.height) / 2 : 0};
}

int wall_key_target(Wall_Key key, int selected, int count, int columns)
{
    const int last = count - 1;
    switch (key) {
    case Wall_Key::left:
        return std::max(selected - 1, 0);
    case Wall_Key::right:
        return std::min(selected + 1, last);
    case Wall_Key::up:
        // Up and down stay put instead of clamping when the jump leaves the range.
        return selected - columns < 0 ? selected : selected - columns;
    case Wall_Key::down:
        return selected + columns > last ? selected : selected + columns;
    case Wall_Key::home:
        return 0;
    case Wall_Key::end:
        return last;
    case Wall_Key::other:
        break;
    }
    return selected;
}
