#pragma once
// Draws one result cell: its background, texts, icons and thumbnail, at
// the places its view mode gives them, from the cell's corner.

#include "panes/video_list/cell_layout.h"

#include <string>
#include <vector>

class wxBitmap;
struct Cell_Icons;
struct Video_Entry;

// What a cell is drawn on.
class Cell_Surface {
public:
    virtual ~Cell_Surface() = default;
    // The whole cell and its 1-pixel pitch, white or in the selection colour.
    virtual void fill(int width, int height, bool selected) = 0;
    // The right edge of every character of `text` drawn on one line, from
    // its left, for every character as utf8_sequence_length counts them.
    virtual std::vector<int> character_edges(const std::string& text) = 0;
    // The height of a line holding `text`: the font's, or more where a
    // character of the text comes from a taller font.
    virtual int text_height(const std::string& text) = 0;
    virtual void draw_text(int x, int y, const std::string& text) = 0;
    // Drawn with its mask.
    virtual void draw_bitmap(int x, int y, const wxBitmap& bitmap) = 0;
};

// Whether `mode` shows thumbnails.
bool shows_thumbnails(int mode);

// The lines of `text` wrapped into a box `width` x `height` with `spacing`,
// measured on `surface`; only what the box's lines can hold is measured.
std::vector<Wrapped_Line> wrapped_lines_on(Cell_Surface& surface, int width, int height,
                                           const Line_Spacing& spacing, const std::string& text);

// `thumbnail` is null while the entry has no loaded picture.
void paint_cell(Cell_Surface& surface, const Cell_Layout& layout, const Video_Entry& entry,
                bool selected, const wxBitmap* thumbnail, const Cell_Icons& icons);
