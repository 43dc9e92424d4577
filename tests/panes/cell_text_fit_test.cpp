// The texts of a result cell, drawn with this platform's fonts, neither
// overlap nor leave their cell, in every view mode.

#include "client/video_entry.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/cell_layout.h"
#include "panes/video_list/cell_painter.h"
#include "panes/video_list/dc_cell_surface.h"
#include "tests/support/text_boxes.h"
#include "toolkit/toolkit_text.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace {

// Draws on a DC like the canvas does and notes where every text and
// picture went.
class Noting_Surface final : public Cell_Surface {
public:
    // inner does the drawing; dc is kept only to measure each text drawn, in the font set on it.
    explicit Noting_Surface(wxDC& dc) : dc(dc), inner(dc) {}

    void fill(int width, int height, bool selected) override { inner.fill(width, height, selected); }
    std::vector<int> character_edges(const std::string& text) override { return inner.character_edges(text); }
    int text_height(const std::string& text) override { return inner.text_height(text); }
    void draw_text(int x, int y, const std::string& text) override
    {
        inner.draw_text(x, y, text);
        // The box starts at the point drawn at and is as large as the text's extent in the DC's
        // font.
        drawn.push_back({text, wxRect(wxPoint(x, y), dc.GetTextExtent(wx_string_from_utf8(text)))});
    }
    void draw_bitmap(int x, int y, const wxBitmap& bitmap) override
    {
        inner.draw_bitmap(x, y, bitmap);
        // Icons and the thumbnail all go by the name picture in a failure's list.
        drawn.push_back({"picture", wxRect(wxPoint(x, y), bitmap.GetSize())});
    }

    // Every box in drawing order, for overlapping_boxes and boxes_outside.
    std::vector<Drawn_Box> drawn;

private:
    wxDC& dc;
    DC_Cell_Surface inner;
};

// Entries whose texts are as long as the service's numbers get.
std::vector<Video_Entry> long_entries()
{
    Video_Entry seen;
    seen.title = "Grandma's \"Funny\" Cat 6 \xC2\xB7 \xD0\x9A\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0 and a title that "
                 "goes on for longer than three lines of the field can hold";
    seen.author_name = "catlady77";
    seen.duration = 3;
    seen.view_count = 49245754;
    seen.rating = 294;
    seen.thumbnail_url = "http://127.0.0.1/vi/x/1.jpg";

    Video_Entry longest = seen;
    // W is among the widest letters, so this title fills its lines with the fewest characters.
    longest.title = "\xE5\x90\x89\xE4\xBB\x96: WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    longest.author_name = "an author whose name is far too long for one line of the cell";
    longest.duration = 5999;
    // The largest value of a 32-bit int.
    longest.view_count = 2147483647;
    longest.rating = 1000;
    return {seen, longest};
}

wxFont font_of_size(double scale)
{
    wxFont font = cell_font();
    // Fractional, so that scaling by 1.5 stays exact: 9 pt gives 13.5 pt.
    font.SetFractionalPointSize(font.GetFractionalPointSize() * scale);
    return font;
}

} // namespace

TEST(Result_Cell_Texts, NoTwoOverlapAndNoneLeavesItsCell)
{
    const Cell_Icons icons = make_cell_icons();
    const wxBitmap thumbnail(120, 90);
    const std::vector<Video_Entry> list = long_entries();
    // The platform's font, and larger ones as a user may choose.
    for (double scale : {1.0, 1.5, 2.0}) {
        for (int mode : {VIEW_DETAIL, VIEW_LIST, VIEW_THUMBNAIL}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", font scale " << scale);
            wxBitmap measure_bitmap(1, 1);
            wxMemoryDC measure_dc(measure_bitmap);
            const wxFont font = font_of_size(scale);
            set_up_text(measure_dc, font);
            DC_Cell_Surface measure(measure_dc);
            // One layout for both entries, made from the texts of the whole list as measured in
            // this font.
            const Cell_Layout layout = cell_layout_of(mode, measure_cell_texts(measure, list));

            for (const Video_Entry& entry : list) {
                // The bitmap is a pixel wider and taller than the cell; it is the check against
                // the cell's own rectangle below that finds a box past its edge.
                wxBitmap bitmap(layout.cell.width + 1, layout.cell.height + 1);
                wxMemoryDC dc(bitmap);
                set_up_text(dc, font);
                Noting_Surface surface(dc);
                paint_cell(surface, layout, entry, false, &thumbnail, icons);
                // Comparing with an empty list makes a failure print the names of the boxes
                // concerned.
                EXPECT_EQ(overlapping_boxes(surface.drawn), std::vector<std::string>{});
                EXPECT_EQ(boxes_outside(surface.drawn, wxRect(0, 0, layout.cell.width, layout.cell.height)),
                          std::vector<std::string>{});
                if (mode != VIEW_THUMBNAIL) {
                    // Guards against passing by drawing nothing; the thumbnail view is left out of
                    // this count.
                    EXPECT_GE(surface.drawn.size(), 6u) << "texts and icons were drawn";
                }
            }
        }
    }
}

TEST(Result_Cell_Texts, TheLeastPlacesHoldWhereTheFontFitsThem)
{
    // Texts that the least places hold keep them; longer ones move the
    // texts after them right, and the cell grows when it must.
    Cell_Text_Measures measures;
    measures.views_width = 60;
    measures.rating_width = 70;
    Cell_Layout detail = cell_layout_of(VIEW_DETAIL, measures);
    // Views 60 wide fit before the rating's least place, so it stays at 235 and the cell at 320.
    EXPECT_EQ(detail.rating.x, 235);
    EXPECT_EQ(detail.cell.width, 320);

    measures.views_width = 140;
    detail = cell_layout_of(VIEW_DETAIL, measures);
    // Views 140 wide do not: the rating moves to 135 + 140 + 8 = 283, and the cell to 283 + 70 + 5
    // = 358.
    EXPECT_EQ(detail.rating.x, 135 + 140 + 8);
    EXPECT_EQ(detail.cell.width, detail.rating.x + 70 + 5);
    // The title takes the width right of 135, here 358 - 135 = 223.
    EXPECT_EQ(detail.title.width, detail.cell.width - 135);

    measures.line_height = 20; // a taller font moves the lines below the title down
    detail = cell_layout_of(VIEW_DETAIL, measures);
    EXPECT_EQ(detail.lines.pitch, 20);
    // Three title lines of 20 come before the duration line.
    EXPECT_GE(detail.duration.y, detail.title.y + 3 * 20);
    EXPECT_GE(detail.views.y, detail.duration.y + 20);
    EXPECT_GE(detail.icons.y, detail.views.y + 20);
    EXPECT_GE(detail.cell.height, detail.icons.y + ICON_SIZE);

    Cell_Text_Measures wide_list;
    wide_list.views_width = 120;
    wide_list.rating_width = 90;
    const Cell_Layout list = cell_layout_of(VIEW_LIST, wide_list);
    // With views 120 and rating 90 wide the list view gives rating at 510 + 120 + 8 = 638, icons
    // at 638 + 90 + 8 = 736, and a cell 736 + 90 = 826 wide.
    EXPECT_EQ(list.rating.x, 510 + 120 + 8);
    EXPECT_EQ(list.icons.x, list.rating.x + 90 + 8);
    EXPECT_EQ(list.cell.width, list.icons.x + 90);
}
