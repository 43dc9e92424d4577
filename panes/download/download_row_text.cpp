/*
 * Draws a download row's title and path as wrapped text in fixed columns and, when counts are
 * given, its progress. It collects the rectangle of every text line drawn.
 */
#include "panes/download/download_row_text.h"

#include "panes/download/download_progress.h"
#include "panes/video_list/dc_cell_surface.h"
#include "toolkit/toolkit_text.h"

std::vector<wxRect> wrap_text(wxDC& dc, int x, int y, int width, int height, const std::string& text,
                              const Line_Spacing& spacing)
{
    std::vector<wxRect> drawn;
    DC_Cell_Surface surface(dc);
    // wrapped_lines_on chooses the breaks and drops the lines that do not fit in `height`. Each
    // line's top is an offset from `y`.
    for (const Wrapped_Line& line : wrapped_lines_on(surface, width, height, spacing, text)) {
        const wxString wx_line = wx_string_from_utf8(line.text);
        dc.DrawText(wx_line, x, y + line.top);
        // The extent is measured in the DC's current font, the same one the line was drawn in.
        drawn.emplace_back(wxPoint(x, y + line.top), dc.GetTextExtent(wx_line));
    }
    return drawn;
}

std::vector<wxRect> draw_download_row(wxDC& dc, const Download_Row_Layout& layout, int row_y, int width,
                                      const std::string& title, const std::string& path,
                                      const Download_Counts* progress)
{
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    // The solid background makes each text clear what was under it to white.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    const int text_y = row_y + Download_Row_Layout::TEXT_TOP;
    std::vector<wxRect> drawn = wrap_text(dc, Download_Row_Layout::TITLE_X, text_y, Download_Row_Layout::TITLE_WIDTH,
                                          layout.field_height, title, layout.lines);
    const std::vector<wxRect> path_lines = wrap_text(dc, Download_Row_Layout::PATH_X, text_y,
                                                     Download_Row_Layout::PATH_WIDTH, layout.field_height,
                                                     path, layout.lines);
    // Rectangles come in order: title lines, then path lines, then the progress text.
    drawn.insert(drawn.end(), path_lines.begin(), path_lines.end());
    if (progress)
        drawn.push_back(draw_download_progress(dc, layout, row_y, width, progress->received, progress->length));
    return drawn;
}
