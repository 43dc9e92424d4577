#include "panes/video_list/cell_painter.h"

#include "client/video_entry.h"
#include "core/text/utf8.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/cell_texts.h"
#include "panes/video_list/text_wrap.h"

namespace {

void draw_wrapped(Cell_Surface& surface, int x, int y, int width, int height, const std::string& text)
{
    // Only what the field's lines can hold is measured.
    const std::string shown = utf8_cut(text, static_cast<size_t>(height / WRAP_LINE_PITCH + 1) * WRAP_LINE_MAX);
    for (const Wrapped_Line& line : wrap_text_lines(shown, width, height, surface.character_edges(shown)))
        surface.draw_text(x, y + line.top, line.text);
}

void draw_icons(Cell_Surface& surface, int mode, const Cell_Icons& icons)
{
    int x = 0, y = 0;
    icon_origin(mode, x, y);
    surface.draw_bitmap(x, y, icons.play);
    surface.draw_bitmap(x + ICON_PITCH, y, icons.download);
    surface.draw_bitmap(x + 2 * ICON_PITCH, y, icons.add);
}

void paint_detail(Cell_Surface& surface, int cell_width, const Video_Entry& entry)
{
    const Cell_Texts texts = cell_texts_of(entry);
    draw_wrapped(surface, 135, 5, cell_width - 135, 42, entry.title);
    surface.draw_text(135, 55, texts.duration);
    draw_wrapped(surface, 195, 55, cell_width - 195, 14, texts.author);
    surface.draw_text(135, 70, texts.views);
    surface.draw_text(235, 70, texts.rating);
}

void paint_list(Cell_Surface& surface, const Video_Entry& entry)
{
    const Cell_Texts texts = cell_texts_of(entry);
    draw_wrapped(surface, 5, 3, 300, 14, entry.title);
    surface.draw_text(310, 3, texts.duration);
    draw_wrapped(surface, 360, 3, 150, 14, texts.author);
    surface.draw_text(510, 3, texts.views);
    surface.draw_text(610, 3, texts.rating);
}

} // namespace

bool shows_thumbnails(int mode)
{
    return mode == VIEW_DETAIL || mode == VIEW_THUMBNAIL;
}

void paint_cell(Cell_Surface& surface, const Cell_Grid& grid, const Video_Entry& entry,
                bool selected, const wxBitmap* thumbnail, const Cell_Icons& icons)
{
    surface.fill(grid.pitch_x(), grid.pitch_y(), selected);
    if (grid.mode == VIEW_DETAIL)
        paint_detail(surface, grid.cell.width, entry);
    else if (grid.mode == VIEW_LIST)
        paint_list(surface, entry);
    draw_icons(surface, grid.mode, icons);
    if (!thumbnail || !shows_thumbnails(grid.mode))
        return;
    const int x = grid.mode == VIEW_DETAIL ? 2 : (grid.cell.width - thumbnail->GetWidth()) / 2;
    surface.draw_bitmap(x, 5, *thumbnail);
}
