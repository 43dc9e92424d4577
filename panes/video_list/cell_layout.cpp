/*
 * Computes where a result cell's pieces go in each view mode. measure_cell_texts walks the entries
 * once on a Cell_Surface, keeping the tallest line and the widest duration, views and rating
 * texts. cell_layout_of then takes the mode's least cell size and the line spacing and passes them
 * to that mode's routine. The routine starts every piece at its design position, pushes it right
 * or down where the measures need room, and only ever enlarges the cell.
 */
#include "panes/video_list/cell_layout.h"

#include "client/video_entry.h"
#include "panes/video_list/cell_painter.h"
#include "panes/video_list/cell_texts.h"

#include <algorithm>

namespace {

// The least room between a text and the next one on its line.
constexpr int TEXT_GAP = 8;

int width_of(Cell_Surface& surface, const std::string& text)
{
    const std::vector<int> edges = surface.character_edges(text);
    // The last character edge is the text's full width. An empty text has no edges and measures 0.
    return edges.empty() ? 0 : edges.back();
}

// Where a text goes after one at `x` that is `width` wide: at `least`, or
// further right when the first one needs the room.
int after(int x, int width, int least)
{
    // Example: a duration at x 135 measuring 70 puts the author at max(195, 135 + 70 + 8) = 213.
    return std::max(least, x + width + TEXT_GAP);
}

void lay_out_detail(Cell_Layout& layout, const Cell_Text_Measures& measures)
{
    const Line_Spacing& lines = layout.lines;
    // Between lines of one-line texts, as much as the least places have.
    const int row_step = std::max(15, lines.height + 3);

    layout.thumbnail = DETAIL_THUMBNAIL;
    // The title gets room for three lines. Its width is filled in last, once the cell's width is
    // known.
    layout.title = {DETAIL_TEXTS_X, 5, 0, std::max(42, field_height_for(3, lines))};
    // The duration row sits at least 8 pixels under the title's box.
    layout.duration = {DETAIL_TEXTS_X, std::max(55, layout.title.y + layout.title.height + 8)};
    // The author shares the duration's row, to its right.
    layout.author = {after(DETAIL_TEXTS_X, measures.duration_width, 195), layout.duration.y, 0,
                     std::max(14, field_height_for(1, lines))};
    layout.views = {DETAIL_TEXTS_X, std::max(70, layout.duration.y + row_step)};
    layout.rating = {after(DETAIL_TEXTS_X, measures.views_width, 235), layout.views.y};
    // The icons go one row step plus 5 below the views row, and no higher than the design place.
    layout.icons = {5, std::max(DETAIL_ICONS_Y, layout.views.y + row_step + 5)};

    // The width must hold the rating text plus 5, and the height must hold the icons plus 2.
    layout.cell.width = std::max(layout.cell.width, layout.rating.x + measures.rating_width + 5);
    layout.cell.height = std::max(layout.cell.height, layout.icons.y + ICON_SIZE + 2);
    // These widths are set last because both fields run to the cell's right edge, which may just
    // have grown.
    layout.title.width = layout.cell.width - layout.title.x;
    layout.author.width = layout.cell.width - layout.author.x;
}

void lay_out_list(Cell_Layout& layout, const Cell_Text_Measures& measures)
{
    const int line_field = std::max(14, field_height_for(1, layout.lines));
    // In List mode every piece sits on one row at y 3. The title has a fixed 300-pixel box.
    layout.title = {5, 3, 300, line_field};
    layout.duration = {310, 3};
    layout.author = {after(310, measures.duration_width, 360), 3, 150, line_field};
    // Views start at 510 or after the author's 150-pixel box, whichever is further right.
    layout.views = {std::max(510, layout.author.x + layout.author.width), 3};
    layout.rating = {after(layout.views.x, measures.views_width, 610), 3};
    layout.icons = {after(layout.rating.x, measures.rating_width, 690), 3};

    // The least cell leaves 90 pixels from the first icon to its edge.
    layout.cell.width = std::max(layout.cell.width, layout.icons.x + 90);
    // The row is as tall as the taller of an icon and a text line, plus 3 above and 1 below.
    layout.cell.height = std::max(layout.cell.height, 3 + std::max(ICON_SIZE, layout.lines.height) + 1);
}

} // namespace

bool cell_size_of(int mode, Cell_Size& size)
{
    switch (mode) {
    case VIEW_DETAIL:
        size = {320, 120};
        return true;
    case VIEW_LIST:
        size = {780, 20};
        return true;
    case VIEW_THUMBNAIL:
        size = {140, 120};
        return true;
    default:
        return false;
    }
}

Cell_Text_Measures measure_cell_texts(Cell_Surface& surface, const std::vector<Video_Entry>& entries)
{
    Cell_Text_Measures measures;
    // Starting from a sample text's height gives an empty list a line height from the font too.
    measures.line_height = surface.text_height(LINE_HEIGHT_SAMPLE);
    for (const Video_Entry& entry : entries) {
        const Cell_Texts texts = cell_texts_of(entry);
        // The wrapped texts are as high as their tallest character.
        measures.line_height = std::max({measures.line_height, surface.text_height(entry.title),
                                         surface.text_height(texts.author)});
        // Duration, views and rating are measured from the same cell_texts_of strings the painter
        // draws, so the room fits them.
        measures.duration_width = std::max(measures.duration_width, width_of(surface, texts.duration));
        measures.views_width = std::max(measures.views_width, width_of(surface, texts.views));
        measures.rating_width = std::max(measures.rating_width, width_of(surface, texts.rating));
    }
    return measures;
}

Cell_Layout cell_layout_of(int mode, const Cell_Text_Measures& measures)
{
    Cell_Layout layout;
    // For an unknown mode, cell_size_of leaves the default 320 x 120, which is the Detail size, so
    // falling back to Detail stays consistent.
    layout.mode = cell_size_of(mode, layout.cell) ? mode : VIEW_DETAIL;
    layout.lines = line_spacing_for(measures.line_height);
    if (layout.mode == VIEW_DETAIL) {
        lay_out_detail(layout, measures);
    } else if (layout.mode == VIEW_LIST) {
        lay_out_list(layout, measures);
    } else {
        // Thumbnail mode keeps the least cell and draws no texts, so no measure moves anything.
        layout.has_texts = false;
        layout.icons = {5, DETAIL_ICONS_Y};
        layout.thumbnail = {0, 5}; // centred across when drawn
    }
    return layout;
}
