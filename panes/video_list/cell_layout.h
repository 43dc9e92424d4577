#pragma once
// Where a result cell's texts, icons and thumbnail lie in each view mode,
// from the cell's corner. The places the list was designed with are the
// least ones: where this platform's font needs more room, a text moves
// right or down by what the font measures, the texts after it follow, and
// the cell grows to hold them.

#include "panes/video_list/text_wrap.h"

#include <string>
#include <vector>

class Cell_Surface;
struct Video_Entry;

// View modes, as the view combo lists them.
enum View_Mode { VIEW_DETAIL = 0, VIEW_LIST = 1, VIEW_THUMBNAIL = 2 };

// Play, download and add icons are this wide and high, this far apart.
constexpr int ICON_SIZE = 16;
constexpr int ICON_PITCH = 20;

struct Cell_Size {
    int width;
    int height;
};

// The least cell size of `mode`; false for a mode that is none of the three.
bool cell_size_of(int mode, Cell_Size& size);

struct Cell_Point {
    int x = 0;
    int y = 0;
};

// A wrapped text's place: its lines start at (x, y) and stay in the box.
struct Cell_Field {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// In a Detail cell, the thumbnail's corner, and where the texts' column
// and the icons start in the least cell.
constexpr Cell_Point DETAIL_THUMBNAIL{2, 5};
constexpr int DETAIL_TEXTS_X = 135;
constexpr int DETAIL_ICONS_Y = 102;
// The largest a thumbnail is drawn: the room from its corner to the texts
// and to the icons. A larger picture is shrunk to fit it, keeping its
// shape; the Thumbnail cell (140 wide, icons at the same height) holds it
// centred across.
constexpr Cell_Size THUMBNAIL_ROOM{DETAIL_TEXTS_X - DETAIL_THUMBNAIL.x, DETAIL_ICONS_Y - DETAIL_THUMBNAIL.y};

// What the font needs for the list shown: the height of a line (of the
// tallest text) and the widest of each one-line text of its entries.
struct Cell_Text_Measures {
    int line_height = WRAP_LINE_HEIGHT;
    int duration_width = 0;
    int views_width = 0;
    int rating_width = 0;
};

// Measures the texts of `entries` as `surface` draws them.
Cell_Text_Measures measure_cell_texts(Cell_Surface& surface, const std::vector<Video_Entry>& entries);

struct Cell_Layout {
    int mode = VIEW_DETAIL;
    Cell_Size cell{320, 120};
    bool has_texts = true; // Thumbnail mode shows none
    Line_Spacing lines;
    Cell_Field title;
    Cell_Point duration;
    Cell_Field author;
    Cell_Point views;
    Cell_Point rating;
    Cell_Point icons;     // the first (play) icon; the others follow it
    Cell_Point thumbnail; // Detail mode; Thumbnail mode centres it across
};

// The layout of `mode` (Detail for a mode that is none of the three) for
// texts that measure `measures`.
Cell_Layout cell_layout_of(int mode, const Cell_Text_Measures& measures = Cell_Text_Measures());
