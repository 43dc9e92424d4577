#include "player/tv_wall_layout.h"

#include <algorithm>
#include <wx/defs.h>

int wall_columns(int width)
{
    return std::max(1, width / WALL_PITCH_X);
}

wxPoint wall_cell_position(int index, int columns)
{
    const wxRect frame = wall_cell_frame(index, columns);
    return wxPoint(frame.x + WALL_GAP / 2, frame.y + WALL_GAP / 2);
}

wxRect wall_cell_frame(int index, int columns)
{
    return wxRect(index % columns * WALL_PITCH_X, index / columns * WALL_PITCH_Y,
                  WALL_PITCH_X + 1, WALL_PITCH_Y + 1);
}

std::array<wxRect, 4> wall_cell_frame_strips(int index, int columns)
{
    const wxRect frame = wall_cell_frame(index, columns);
    const wxRect player(wall_cell_position(index, columns),
                        wxSize(WALL_CELL_WIDTH, WALL_CELL_HEIGHT));
    const int below = player.GetBottom() + 1;
    return {wxRect(frame.x, frame.y, frame.width, player.y - frame.y),
            wxRect(frame.x, player.y, player.x - frame.x, player.height),
            wxRect(player.GetRight() + 1, player.y, frame.GetRight() - player.GetRight(),
                   player.height),
            wxRect(frame.x, below, frame.width, frame.GetBottom() + 1 - below)};
}

int wall_cell_at(int x, int y, int columns, int count)
{
    if (x < 0 || y < 0)
        return -1;
    const int column = x / WALL_PITCH_X;
    const int index = y / WALL_PITCH_Y * columns + column;
    return column < columns && index < count ? index : -1;
}

Wall_Cell_Range wall_cells_in(int x1, int y1, int x2, int y2, int columns, int count)
{
    auto cell = [columns](int x, int y) {
        return std::max(0, y) / WALL_PITCH_Y * columns +
               std::min(std::max(0, x) / WALL_PITCH_X, columns - 1);
    };
    return {cell(x1, y1), std::min(cell(x2, y2), count - 1)};
}

wxSize single_mode_size(int video_width, int video_height, int size_mode)
{
    wxSize size(320, 240);
    if (video_width > 0 && video_height > 0)
        size = wxSize(std::min(video_width, WALL_MAX_PLAYER_SIDE),
                      std::min(video_height, WALL_MAX_PLAYER_SIDE));
    if (size_mode == 0)
        size = wxSize(size.x / 2, size.y / 2);
    else if (size_mode == 2)
        size = wxSize(std::min(size.x * 2, WALL_MAX_PLAYER_SIDE),
                      std::min(size.y * 2, WALL_MAX_PLAYER_SIDE));
    return size;
}

wxPoint centred_position(const wxSize& size, const wxSize& area)
{
    return wxPoint(size.x < area.x ? (area.x - size.x) / 2 : 0,
                   size.y < area.y ? (area.y - size.y) / 2 : 0);
}

int wall_key_target(int key_code, int selected, int count, int columns)
{
    const int last = count - 1;
    switch (key_code) {
    case WXK_LEFT:
        return std::max(selected - 1, 0);
    case WXK_RIGHT:
        return std::min(selected + 1, last);
    case WXK_UP:
        return selected - columns < 0 ? selected : selected - columns;
    case WXK_DOWN:
        return selected + columns > last ? selected : selected + columns;
    case WXK_HOME:
        return 0;
    case WXK_END:
        return last;
    default:
        return selected;
    }
}
