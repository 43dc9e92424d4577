/*
 * Draws one result cell onto a Cell_Surface from a finished Cell_Layout. It fills the background,
 * marked when selected, then draws the texts if the mode has them, the three icons, and a
 * thumbnail when one is given and the mode shows it. Wrapped texts go through wrapped_lines_on.
 * That function cuts a text to what its box can hold before measuring it, so a long title is never
 * measured in full.
 */
#include "panes/video_list/cell_painter.h"

#include "client/video_entry.h"
#include "core/text/utf8.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/cell_texts.h"
#include "panes/video_list/text_wrap.h"

namespace {

void draw_wrapped(Cell_Surface& surface, const Cell_Field& field, const Line_Spacing& lines,
                  const std::string& text)
{
    // Each wrapped line carries its own top offset from the field's y.
    for (const Wrapped_Line& line : wrapped_lines_on(surface, field.width, field.height, lines, text))
        surface.draw_text(field.x, field.y + line.top, line.text);
}

void draw_icons(Cell_Surface& surface, const Cell_Point& at, const Cell_Icons& icons)
{
    surface.draw_bitmap(at.x, at.y, icons.play);
    surface.draw_bitmap(at.x + ICON_PITCH, at.y, icons.download);
    // The icons are spaced by ICON_PITCH in play, download, add order, the same order
    // Cell_Grid::action_at tests, so clicks match what is drawn.
    surface.draw_bitmap(at.x + 2 * ICON_PITCH, at.y, icons.add);
}

void draw_texts(Cell_Surface& surface, const Cell_Layout& layout, const Video_Entry& entry)
{
    const Cell_Texts texts = cell_texts_of(entry);
    // The title comes straight from the entry, while the other texts come from cell_texts_of, as
    // in measure_cell_texts.
    draw_wrapped(surface, layout.title, layout.lines, entry.title);
    surface.draw_text(layout.duration.x, layout.duration.y, texts.duration);
    draw_wrapped(surface, layout.author, layout.lines, texts.author);
    surface.draw_text(layout.views.x, layout.views.y, texts.views);
    surface.draw_text(layout.rating.x, layout.rating.y, texts.rating);
}

} // namespace

std::vector<Wrapped_Line> wrapped_lines_on(Cell_Surface& surface, int width, int height,
                                           const Line_Spacing& spacing, const std::string& text)
{
    // This is one line more than the box holds whole. Example: a height of 42 and a pitch of 14
    // give 4 lines.
    const size_t line_count = static_cast<size_t>(height / spacing.pitch + 1);
    // The text is cut to at most line_count * WRAP_LINE_MAX before character_edges measures it.
    const std::string shown = utf8_cut(text, line_count * WRAP_LINE_MAX);
    return wrap_text_lines(shown, width, height, surface.character_edges(shown), spacing);
}

bool shows_thumbnails(int mode)
{
    return mode == VIEW_DETAIL || mode == VIEW_THUMBNAIL;
}

void paint_cell(Cell_Surface& surface, const Cell_Layout& layout, const Video_Entry& entry,
                bool selected, const wxBitmap* thumbnail, const Cell_Icons& icons)
{
    // The fill also covers the one-pixel gap to the right and below, matching the grid's pitch.
    surface.fill(layout.cell.width + 1, layout.cell.height + 1, selected);
    if (layout.has_texts)
        draw_texts(surface, layout, entry);
    draw_icons(surface, layout.icons, icons);
    if (!thumbnail || !shows_thumbnails(layout.mode))
        return;
    // Thumbnail mode centres the picture across the cell. For example, a 120-wide picture in a
    // 140-wide cell starts at x 10.
    const int x = layout.mode == VIEW_DETAIL ? layout.thumbnail.x : (layout.cell.width - thumbnail->GetWidth()) / 2;
    surface.draw_bitmap(x, layout.thumbnail.y, *thumbnail);
}
