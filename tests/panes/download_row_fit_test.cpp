// The parts of a download row, drawn with this platform's fonts and
// buttons, neither overlap nor leave their row, however narrow the pane.

#include "panes/download/download_list_canvas.h"
#include "panes/download/download_progress.h"
#include "panes/download/download_row_text.h"
#include "panes/download/video_download_panel.h"
#include "tests/support/download_fixture.h"
#include "tests/support/gui_test.h"
#include "tests/support/text_boxes.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

class Download_Row_Fit : public Download_Test {
protected:
    void TearDown() override
    {
        if (frame) {
            pane->shutdown();
            frame->Destroy();
            pump_until([&] { return !frame; });
        }
        Download_Test::TearDown();
    }

    void open_pane(int width)
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("downloads"), wxDefaultPosition, wxSize(width, 300));
        pane = new Video_Download_Panel(frame, nullptr);
        frame->Show();
        canvas = pane->get_canvas();
        pump_until([&] { return canvas->GetClientSize().x > 0; });
    }

    Download_Item completed_item(size_t row) const
    {
        Download_Item item;
        item.state = DOWNLOAD_COMPLETED;
        item.video_url = page_url("v" + std::to_string(row));
        item.video_title = "Grandma's \"Funny\" Cat 6 \xC2\xB7 \xD0\x9A\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0, a title "
                           "long enough to need all three of its lines and more";
        item.video_filepath = dir / ("Grandma's &quot;Funny&quot; Cat 6 with a long file name " +
                                     std::to_string(row) + ".flv");
        return item;
    }

    // What row `row` draws and the buttons it shows, in the canvas's
    // logical coordinates.
    std::vector<Drawn_Box> row_boxes(size_t row)
    {
        const int width = canvas->layout_width();
        const Download_Row_Layout& layout = canvas->row_layout();
        wxBitmap bitmap(width, layout.height_for_rows(row + 1));
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(wxNORMAL_FONT->GetPointSize()).FaceName(wxASCII_STR("Arial"))));
        const Download_Counts longest{9999999999LL, 9999999999LL};
        std::vector<Drawn_Box> boxes;
        const Download_Item& item = canvas->item(row);
        for (const wxRect& box : draw_download_row(dc, layout, canvas->row_top(row), width, item.video_title,
                                                   item.video_filepath, &longest))
            boxes.push_back({"text", box});
        for (wxButton* button : {canvas->state_button(row), canvas->remove_button(row)})
            boxes.push_back({button->GetLabel().utf8_string(),
                             wxRect(canvas->CalcUnscrolledPosition(button->GetPosition()), button->GetSize())});
        // The bar, when there is room for it.
        if (layout.bar_width(width) > 0)
            boxes.push_back({"bar", wxRect(Download_Row_Layout::BAR_X, canvas->row_top(row) + Download_Row_Layout::BAR_TOP,
                                           layout.bar_width(width), Download_Row_Layout::BAR_HEIGHT)});
        return boxes;
    }

    wxWeakRef<wxFrame> frame;
    Video_Download_Panel* pane = nullptr;
    Download_List_Canvas* canvas = nullptr;
};

} // namespace

TEST_F(Download_Row_Fit, NothingOverlapsOrLeavesItsRowAtAnyWidth)
{
    open_pane(1300);
    for (size_t row = 0; row < 2; ++row)
        ASSERT_TRUE(canvas->add_item(completed_item(row)));
    // The labels follow the states at the next update: "Done" is the
    // state button's label now.
    ASSERT_TRUE(pump_until([&] { return canvas->state_button(1)->GetLabel() == wxASCII_STR("Done"); }));
    const Download_Row_Layout& layout = canvas->row_layout();

    for (int width : {1300, 900, 500}) {
        SCOPED_TRACE(width);
        frame->SetSize(wxSize(width, 300));
        ASSERT_TRUE(pump_until([&] {
            const wxPoint at = canvas->CalcUnscrolledPosition(canvas->remove_button(1)->GetPosition());
            return frame->GetSize().x == width
                && at.x == canvas->layout_width() - layout.remove_from_right;
        }));
        for (size_t row = 0; row < 2; ++row) {
            const std::vector<Drawn_Box> boxes = row_boxes(row);
            EXPECT_EQ(overlapping_boxes(boxes), std::vector<std::string>{}) << "row " << row;
            EXPECT_EQ(boxes_outside(boxes, wxRect(0, canvas->row_top(row), canvas->layout_width(), layout.row_height)),
                      std::vector<std::string>{})
                << "row " << row;
        }
        // Narrower than the row, the canvas scrolls across.
        EXPECT_GE(canvas->GetVirtualSize().x, layout.least_width);
    }

    // The state button is as wide as a button needs for each of its
    // labels.
    const int state_width = canvas->state_button(0)->GetSize().x;
    for (const char* label : {"Start", "Stop", "Done"}) {
        auto* probe = new wxButton(canvas, wxID_ANY, wxString::FromUTF8(label), wxDefaultPosition, wxDefaultSize,
                                   wxBU_EXACTFIT);
        EXPECT_GE(state_width, probe->GetBestSize().x) << label;
        delete probe;
    }
}

TEST_F(Download_Row_Fit, TwoRowsShowWhole)
{
    open_pane(1000);
    const Download_Row_Layout& layout = canvas->row_layout();
    // Rows never come closer than the least pitch, and the second row's
    // progress text ends above the height that shows two rows.
    EXPECT_GE(layout.row_pitch(), 51);
    EXPECT_LE(layout.row_top(1) + layout.progress_text_top + layout.lines.height,
              canvas->height_for_rows(2) - Download_Row_Layout::TOP_MARGIN);
}
