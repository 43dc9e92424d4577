#pragma once
// Where the wall puts its players: the grid of cells in multi mode, the
// centred player in single mode, and which cell a click or a key reaches.

#include "player/layout/layout_geometry.h"

#include <array>

constexpr int WALL_CELL_WIDTH = 160;
constexpr int WALL_CELL_HEIGHT = 120;
constexpr int WALL_GAP = 10;
constexpr int WALL_PITCH_X = WALL_CELL_WIDTH + WALL_GAP;
constexpr int WALL_PITCH_Y = WALL_CELL_HEIGHT + WALL_GAP;
// No player window grows past this, whatever size a stream claims.
constexpr int WALL_MAX_PLAYER_SIDE = 4096;

// Cells per row on a wall `width` pixels wide; at least one.
int wall_columns(int width);

// Top-left corner of player `index`'s window in multi mode.
Layout_Point wall_cell_position(int index, int columns);

// The frame behind player `index`: 171 x 131 pixels, so neighbouring
// frames share a line.
Layout_Rect wall_cell_frame(int index, int columns);

// The frame of wall_cell_frame less the player's place: the strips above,
// left of, right of and below the player window.
std::array<Layout_Rect, 4> wall_cell_frame_strips(int index, int columns);

// The player under (x, y), or -1.
int wall_cell_at(int x, int y, int columns, int count);

// The first and last index whose frames meet the rectangle from (x1, y1)
// to (x2, y2); first > last when none does.
struct Wall_Cell_Range {
    int first;
    int last;
};
Wall_Cell_Range wall_cells_in(int x1, int y1, int x2, int y2, int columns, int count);

// The selected player's size in single mode: its video's size (320 x 240
// while it has none) halved for mode 0, doubled for mode 2, bounded.
Layout_Size single_mode_size(int video_width, int video_height, int size_mode);

// Centred in `area`, or at 0 along a side the size does not fit into.
Layout_Point centred_position(const Layout_Size& size, const Layout_Size& area);

// The keys that move the wall's selection; every other key is `other`.
enum class Wall_Key { left, right, up, down, home, end, other };

// The index `key` moves the selection to from `selected`.
int wall_key_target(Wall_Key key, int selected, int count, int columns);
