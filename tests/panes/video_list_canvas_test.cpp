/*
 * Tests the result canvas: its grid of cells for each view mode, its mouse and key handling, and
 * how a cell is painted. The fixture puts a Video_List_Canvas alone in a 700-pixel-wide window.
 * Its main frame's play, download and bookmark targets only record what was asked, so every click
 * on a cell's icons can be checked as text. Positions come from the canvas's own Cell_Grid, so the
 * clicks follow whatever size the font gave the cells. Painting is checked twice: through a
 * recording Cell_Surface with fixed glyph sizes, and through a real memory DC.
 */
#include "app/corvid_frame.h"
#include "client/video_entry.h"
#include "core/os/paths.h"
#include "panes/video_list/cell_icons.h"
#include "panes/video_list/cell_painter.h"
#include "panes/video_list/dc_cell_surface.h"
#include "panes/video_list/video_list_canvas.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

namespace {

// Entries differ only in title and address; each address ends in v0, v1 and so on, and the click
// tests read the index back from there.
std::vector<Video_Entry> entries(int count)
{
    std::vector<Video_Entry> list;
    for (int i = 0; i < count; ++i) {
        Video_Entry entry;
        entry.title = "Video " + std::to_string(i);
        entry.video_url = "http://www.youtube.com/watch?v=v" + std::to_string(i);
        entry.author_name = "author";
        entry.duration = 59;
        entry.view_count = 1234;
        entry.rating = 5;
        list.push_back(entry);
    }
    return list;
}

// A canvas alone in a window 700 pixels wide, with a main frame that
// records what the cells ask of it.
class Result_Canvas : public testing::Test {
protected:
    void SetUp() override
    {
        set_config_directory(dir.path());
        // The frame exists only for its pane targets; the canvas lives in a window of its own.
        frame = new Corvid_Frame(wxString::FromUTF8("Corvid"));
        Pane_Targets& targets = frame->pane_targets();
        targets.play_video = [this](const Video_Entry& video) { asked.push_back("play " + video.video_url); };
        targets.download_video = [this](const std::string& url, const std::string& title) {
            asked.push_back("download " + url + " " + title);
        };
        targets.add_bookmark = [this](const Video_Entry& video) { asked.push_back("add " + video.video_url); };

        window = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("canvas"));
        canvas = new Video_List_Canvas(window, frame);
        // The column counts in the tests below are derived from this width.
        window->SetClientSize(700, 500);
        window->Show();
        pump_events();
    }

    void TearDown() override
    {
        // The canvas belongs to `window` and goes with it. The loop waits for both weak references
        // to clear before resetting the config directory.
        if (window)
            window->Destroy();
        if (frame)
            frame->Destroy();
        pump_until([&] { return !window && !frame; });
        set_config_directory("config");
    }

    void show(int count, int mode)
    {
        canvas->set_view_mode(mode);
        canvas->set_results("Search Result:", entries(count));
    }

    void click(int x, int y)
    {
        send_mouse_event(canvas, wxEVT_LEFT_DOWN, x, y);
        pump_events();
    }

    void press(int key_code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        // The key goes straight to the canvas's handlers, with only the key code set.
        event.m_keyCode = key_code;
        event.SetId(canvas->GetId());
        event.SetEventObject(canvas);
        canvas->ProcessWindowEvent(event);
    }

    // Selects the cell of `index` with a click away from its icons.
    void select(int index)
    {
        int x = 0, y = 0;
        canvas->get_grid().cell_origin(index, x, y);
        click(x + 100, y + 10);
        // The selection is asserted here, so a test never starts from the wrong entry.
        ASSERT_EQ(canvas->get_selected(), index);
    }

    Temp_Dir dir;
    wxWeakRef<Corvid_Frame> frame;
    wxWeakRef<wxFrame> window;
    Video_List_Canvas* canvas = nullptr;
    std::vector<std::string> asked;
};

} // namespace

TEST_F(Result_Canvas, ViewModesLayTheirCellsInTheWidth)
{
    struct Case {
        int mode;
        int cell_width, cell_height; // the least
    };
    const int width = canvas->GetClientSize().GetWidth();
    for (const Case& c : {Case{VIEW_THUMBNAIL, 140, 120}, Case{VIEW_LIST, 780, 20}, Case{VIEW_DETAIL, 320, 120}}) {
        show(7, c.mode);
        const Cell_Grid& grid = canvas->get_grid();
        // The font may need more room than the least cell.
        EXPECT_GE(grid.cell.width, c.cell_width);
        EXPECT_GE(grid.cell.height, c.cell_height);
        EXPECT_EQ(grid.cell.width, canvas->get_layout().cell.width);
        EXPECT_EQ(grid.cell.height, canvas->get_layout().cell.height);
        // Each cell takes one more pixel for the gap. At the least widths, a 320-wide Detail cell
        // gives 700 / 321 = 2 columns, a 140-wide Thumbnail cell gives 700 / 141 = 4, and a
        // 780-wide List cell, wider than the window, still gets 1.
        EXPECT_EQ(grid.columns, std::max(1, width / (grid.cell.width + 1))) << c.mode;
        EXPECT_EQ(grid.virtual_width(), (grid.cell.width + 1) * grid.columns);
        // Rows are rounded up and a 35-pixel band is added. With 7 entries in 2 columns there are
        // 4 rows, so at the least Detail height the total is (120 + 1) × 4 + 35 = 519.
        EXPECT_EQ(grid.virtual_height(), (grid.cell.height + 1) * ((7 + grid.columns - 1) / grid.columns) + 35);
    }
    EXPECT_EQ(canvas->get_grid().cell.width, 320) << "the Detail texts fit the least width";
    // Another mode changes nothing.
    canvas->set_view_mode(3);
    EXPECT_EQ(canvas->get_grid().mode, VIEW_DETAIL);
    EXPECT_EQ(canvas->get_grid().cell.width, 320);
}

TEST_F(Result_Canvas, ANewListSelectsItsFirstEntry)
{
    // With no results there is no selection, shown as -1.
    EXPECT_EQ(canvas->get_selected(), -1);
    show(3, VIEW_DETAIL);
    select(2);
    canvas->set_results("again", entries(3));
    EXPECT_EQ(canvas->get_selected(), 0);
    EXPECT_EQ(canvas->get_title(), "again");
    // An empty list goes back to -1.
    canvas->set_results("Searching Video: x", {});
    EXPECT_EQ(canvas->get_selected(), -1);
}

namespace {

// A point of the canvas: in the cell of `cell`, `dx` and `dy` from the
// corner of the cell's first icon.
wxPoint at_icon(const Cell_Grid& grid, int cell, int dx, int dy)
{
    int x = 0, y = 0;
    grid.cell_origin(cell, x, y);
    return wxPoint(x + grid.icons.x + dx, y + grid.icons.y + dy);
}

} // namespace

TEST_F(Result_Canvas, ClicksSelectAndHitTheIcons)
{
    struct Case {
        int mode;
        int cell, dx, dy; // the click, from that cell's first icon
        int selected;     // afterwards; the first entry is selected before
        const char* asks; // of the frame, empty for nothing
    };
    // Three icons 16 pixels wide and high, 20 apart, edges included. With
    // three entries, Detail has 2 columns, List 1, Thumbnail 4.
    const Case cases[] = {
        {VIEW_DETAIL, 0, 0, 0, 0, "play v0"},
        {VIEW_DETAIL, 0, 16, 16, 0, "play v0"},
        {VIEW_DETAIL, 0, -1, 0, 0, ""},
        {VIEW_DETAIL, 0, 0, -1, 0, ""},
        {VIEW_DETAIL, 0, 0, 17, 0, ""},
        {VIEW_DETAIL, 0, 17, 8, 0, ""},
        {VIEW_DETAIL, 0, 20, 0, 0, "download v0"},
        {VIEW_DETAIL, 0, 36, 16, 0, "download v0"},
        {VIEW_DETAIL, 0, 40, 8, 0, "add v0"},
        {VIEW_DETAIL, 0, 56, 16, 0, "add v0"},
        {VIEW_DETAIL, 0, 57, 16, 0, ""},
        {VIEW_DETAIL, 1, 0, 0, 1, "play v1"},
        {VIEW_DETAIL, 1, 100, -40, 1, ""},
        {VIEW_DETAIL, 2, 0, 0, 2, "play v2"},
        {VIEW_LIST, 0, 0, 0, 0, "play v0"},
        {VIEW_LIST, 0, 16, 16, 0, "play v0"},
        {VIEW_LIST, 0, 20, 0, 0, "download v0"},
        {VIEW_LIST, 0, 56, 0, 0, "add v0"},
        {VIEW_LIST, 0, 57, 0, 0, ""},
        {VIEW_LIST, 1, 0, 0, 1, "play v1"},
        {VIEW_THUMBNAIL, 1, 0, 0, 1, "play v1"},
        {VIEW_THUMBNAIL, 1, -1, 0, 1, ""},
        {VIEW_THUMBNAIL, 2, 40, 0, 2, "add v2"},
    };
    // A click from 0 to 16 hits an icon. 17 to 19 falls between two icons, and 57 is past the
    // third. A click off the icons in another cell only selects that cell.
    for (const Case& c : cases) {
        // Each case starts from fresh results, so entry 0 is selected before the click.
        show(3, c.mode);
        asked.clear();
        const wxPoint point = at_icon(canvas->get_grid(), c.cell, c.dx, c.dy);
        click(point.x, point.y);
        EXPECT_EQ(canvas->get_selected(), c.selected) << c.mode << " " << c.cell << " (" << c.dx << ", " << c.dy << ")";
        const std::vector<std::string> expected =
            *c.asks ? std::vector<std::string>{c.asks} : std::vector<std::string>{};
        std::vector<std::string> short_asks;
        for (const std::string& ask : asked)
            short_asks.push_back(ask.substr(0, ask.find(' ')) + " v" + ask.substr(ask.find("?v=v") + 4, 1));
        EXPECT_EQ(short_asks, expected) << c.mode << " " << c.cell << " (" << c.dx << ", " << c.dy << ")";
    }
}

// The second of two quick clicks comes as a double click: on an icon it
// asks again, elsewhere in a cell it selects, as a slower click would.
TEST_F(Result_Canvas, QuickClicksEachAct)
{
    show(2, VIEW_DETAIL);
    const Cell_Grid& grid = canvas->get_grid();
    const wxPoint play = at_icon(grid, 1, 0, 0);
    // Both the plain click and the double click that follows it land on entry 1's play icon.
    send_quick_clicks(canvas, play.x, play.y);
    pump_events();
    EXPECT_EQ(asked, std::vector<std::string>(2, "play http://www.youtube.com/watch?v=v1"));

    asked.clear();
    int x = 0, y = 0;
    grid.cell_origin(0, x, y);
    // A double click alone, away from the icons, selects entry 0 and asks nothing.
    send_mouse_event(canvas, wxEVT_LEFT_DCLICK, x + 100, y + 10);
    pump_events();
    EXPECT_EQ(canvas->get_selected(), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(Result_Canvas, ClicksOutsideTheCellsDoNothing)
{
    for (int mode : {VIEW_DETAIL, VIEW_LIST, VIEW_THUMBNAIL}) {
        show(3, mode);
        const Cell_Grid& grid = canvas->get_grid();
        int last_x = 0, last_y = 0;
        grid.cell_origin(2, last_x, last_y);
        const wxPoint points[] = {
            {10, HEADER_HEIGHT - 1},                            // the header band
            {grid.virtual_width() + 1, HEADER_HEIGHT + 10},     // right of the last column
            {last_x + 10, last_y + grid.pitch_y() + 10},        // under the last entry
        };
        for (const wxPoint& point : points) {
            asked.clear();
            click(point.x, point.y);
            // The selection stays at the 0 that set_results chose.
            EXPECT_EQ(canvas->get_selected(), 0) << mode << " (" << point.x << ", " << point.y << ")";
            EXPECT_TRUE(asked.empty());
        }
    }
}

TEST_F(Result_Canvas, IconsAskTheFrameWithTheEntry)
{
    show(2, VIEW_DETAIL);
    const Cell_Grid& grid = canvas->get_grid();
    for (const wxPoint& point : {at_icon(grid, 1, 20, 0), at_icon(grid, 1, 40, 0), at_icon(grid, 0, 0, 0)})
        click(point.x, point.y);
    EXPECT_EQ(asked, (std::vector<std::string>{"download http://www.youtube.com/watch?v=v1 Video 1",
                                               "add http://www.youtube.com/watch?v=v1",
                                               "play http://www.youtube.com/watch?v=v0"}));
}

TEST_F(Result_Canvas, ClicksFollowTheScrolledView)
{
    show(30, VIEW_DETAIL);
    canvas->Scroll(0, 20);
    ASSERT_EQ(canvas->GetViewStart(), wxPoint(0, 20)); // 200 pixels down
    // Clicks come in window coordinates, so the icon's canvas position is shifted up by the 200
    // scrolled pixels.
    const wxPoint play = at_icon(canvas->get_grid(), 4, 0, 0);
    click(play.x, play.y - 200);
    EXPECT_EQ(canvas->get_selected(), 4);
    EXPECT_EQ(asked, std::vector<std::string>{"play http://www.youtube.com/watch?v=v4"});
}

TEST_F(Result_Canvas, KeysMoveTheSelectionWithinTheList)
{
    struct Case {
        int from;
        int key;
        int to;
    };
    // Five entries in two columns: 0 1 / 2 3 / 4.
    const Case cases[] = {
        {0, WXK_LEFT, 0},  {1, WXK_LEFT, 0},  {3, WXK_HOME, 0}, {1, WXK_UP, 1},   {3, WXK_UP, 1},
        {4, WXK_RIGHT, 4}, {2, WXK_RIGHT, 3}, {0, WXK_END, 4},  {3, WXK_DOWN, 3}, {2, WXK_DOWN, 4},
        {0, WXK_DOWN, 2},  {2, 'A', 2},       {2, WXK_PAGEDOWN, 2},
    };
    show(5, VIEW_DETAIL);
    ASSERT_EQ(canvas->get_grid().columns, 2);
    // Moves stop at the edges. Left at 0, Up in the first row, Right at the last entry, and Down
    // with no entry below all stay put. 'A' and Page Down are ignored.
    for (const Case& c : cases) {
        select(c.from);
        press(c.key);
        EXPECT_EQ(canvas->get_selected(), c.to) << c.from << " key " << c.key;
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(Result_Canvas, AnEmptyListIgnoresKeysAndClicks)
{
    // With no entries, no key or click may select anything or ask anything.
    show(0, VIEW_DETAIL);
    for (int key : {WXK_RIGHT, WXK_END, WXK_DOWN})
        press(key);
    click(5, 132);
    EXPECT_EQ(canvas->get_selected(), -1);
    EXPECT_TRUE(asked.empty());
}

namespace {

// One draw call: where it drew and what.
struct Drawn {
    int x, y;
    std::string text; // or "bitmap WxH"
    bool operator==(const Drawn& other) const { return x == other.x && y == other.y && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, const Drawn& drawn)
{
    return out << "(" << drawn.x << ", " << drawn.y << ") " << drawn.text;
}

// Records what a cell draws; every byte is 6 pixels wide.
class Recording_Surface final : public Cell_Surface {
public:
    // Records the filled size and whether it was filled as selected. The test expects the cell
    // plus its one-pixel gap.
    void fill(int width, int height, bool is_selected) override
    {
        filled = wxSize(width, height);
        selected = is_selected;
    }
    // One edge per byte, at 6, 12, 18 and so on, so n bytes end at 6n and the title wrapping
    // becomes predictable.
    std::vector<int> character_edges(const std::string& text) override
    {
        std::vector<int> edges;
        for (size_t pos = 0; pos < text.size(); ++pos)
            edges.push_back(6 * static_cast<int>(pos + 1));
        return edges;
    }
    // Every line is 12 pixels high.
    int text_height(const std::string&) override { return 12; }
    void draw_text(int x, int y, const std::string& text) override { drawn.push_back({x, y, text}); }
    void draw_bitmap(int x, int y, const wxBitmap& bitmap) override
    {
        drawn.push_back({x, y, "bitmap " + std::to_string(bitmap.GetWidth()) + "x" + std::to_string(bitmap.GetHeight())});
    }

    wxSize filled;
    bool selected = false;
    std::vector<Drawn> drawn;
};

// Its title is too long for one Detail line. Zero views and a rating of 5 give the texts expected
// below.
Video_Entry sample_entry()
{
    Video_Entry entry;
    entry.title = "A title long enough to take two lines";
    entry.author_name = "someone";
    entry.duration = 59;
    entry.view_count = 0;
    entry.rating = 5;
    entry.thumbnail_url = "http://127.0.0.1/vi/x/1.jpg";
    return entry;
}

} // namespace

TEST(Result_Cell, EachViewModeDrawsItsTextsAndIconsInTheirPlaces)
{
    const Cell_Icons icons = make_cell_icons();
    const wxBitmap thumbnail(120, 90);
    const std::string icon = "bitmap 16x16";
    struct Case {
        int mode;
        std::vector<Drawn> drawn;
    };
    // In Detail the title wraps after 30 bytes (180 pixels), and its second line starts 14 pixels
    // below the first. In List it stays on one line, and Thumbnail draws no text. The picture is
    // drawn after the icons. At (10, 5) in a 140-wide Thumbnail cell it leaves 10 pixels either
    // side of its 120.
    const Case cases[] = {
        {VIEW_DETAIL,
         {{135, 5, "A title long enough to take tw"}, {135, 19, "o lines"}, {135, 55, "00:59"},
          {195, 55, "Author: someone"}, {135, 70, "View: 0"}, {235, 70, "Rating: 0.05"},
          {5, 102, icon}, {25, 102, icon}, {45, 102, icon}, {2, 5, "bitmap 120x90"}}},
        {VIEW_LIST,
         {{5, 3, "A title long enough to take two lines"}, {310, 3, "00:59"}, {360, 3, "Author: someone"},
          {510, 3, "View: 0"}, {610, 3, "Rating: 0.05"}, {690, 3, icon}, {710, 3, icon}, {730, 3, icon}}},
        {VIEW_THUMBNAIL, {{5, 102, icon}, {25, 102, icon}, {45, 102, icon}, {10, 5, "bitmap 120x90"}}},
    };
    for (const Case& c : cases) {
        // The layout and cell_size_of must agree on the least cell for the mode.
        const Cell_Layout layout = cell_layout_of(c.mode);
        Cell_Size least{0, 0};
        ASSERT_TRUE(cell_size_of(c.mode, least));
        EXPECT_EQ(layout.cell.width, least.width);
        EXPECT_EQ(layout.cell.height, least.height);
        Recording_Surface surface;
        // Painted as selected, with a 120 × 90 picture.
        paint_cell(surface, layout, sample_entry(), true, &thumbnail, icons);
        // The fill covers one pixel more each way, for the gap between cells.
        EXPECT_EQ(surface.filled, wxSize(least.width + 1, least.height + 1));
        EXPECT_TRUE(surface.selected);
        EXPECT_EQ(surface.drawn, c.drawn) << c.mode;
    }
}

TEST_F(Result_Canvas, ACellRenderedIntoAMemoryDC)
{
    show(2, VIEW_DETAIL);
    const Cell_Layout& layout = canvas->get_layout();
    const int width = layout.cell.width, height = layout.cell.height;
    const auto render = [&](int index) {
        // Cleared to blue first, so any pixel the cell fails to paint, including the extra row and
        // column, would show blue.
        wxBitmap bitmap(width + 1, height + 1);
        {
            // The DC is closed before the conversion, so the bitmap holds everything drawn into
            // it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            canvas->paint_item(dc, index, 0, 0);
        }
        return bitmap.ConvertToImage();
    };
    const auto colour_at = [](const wxImage& image, int x, int y) {
        return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + ","
            + std::to_string(image.GetBlue(x, y));
    };
    const auto has_dark_pixels = [](const wxImage& image, const wxRect& area) {
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
            for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100)
                    return true;
        return false;
    };

    // set_results selected entry 0, so it paints as selected and entry 1 as plain.
    const wxImage selected = render(0);
    const wxImage plain = render(1);
    // (width, height) is the gap's extra pixel, which is painted with the rest of the cell.
    for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(width, height), wxPoint(width - 20, height - 10)}) {
        EXPECT_EQ(colour_at(selected, corner.x, corner.y), "240,228,112");
        EXPECT_EQ(colour_at(plain, corner.x, corner.y), "255,255,255");
    }
    // The duration's and the views' places have text in them, the free
    // band between the views and the icons has none; the play icon is
    // black.
    const int line = layout.lines.height;
    EXPECT_TRUE(has_dark_pixels(plain, wxRect(layout.duration.x, layout.duration.y, 40, line)));
    EXPECT_TRUE(has_dark_pixels(plain, wxRect(layout.views.x, layout.views.y, 40, line)));
    // The band starts one pixel under the views' line and ends at the icons.
    const int free_top = layout.views.y + line + 1;
    EXPECT_FALSE(has_dark_pixels(plain, wxRect(135, free_top, 180, layout.icons.y - free_top)));
    // 17 × 17 covers the play icon together with its edge.
    EXPECT_TRUE(has_dark_pixels(plain, wxRect(layout.icons.x, layout.icons.y, 17, 17)));
}

TEST(Result_Cell, TheDCMeasuresEveryCharacterTheWrappingCounts)
{
    wxBitmap bitmap(100, 20);
    wxMemoryDC dc(bitmap);
    const wxFont font = cell_font();
    // The DC gets the cell's font, the one the canvas measures text with.
    set_up_text(dc, font);
    DC_Cell_Surface surface(dc);
    struct Case {
        const char* text;
        size_t characters;
    };
    // One edge per character. A six-byte string counts as two characters, and a cut sequence or
    // bytes that form no character count one per byte. An empty string gives no edges.
    const Case cases[] = {
        {"abc", 3},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {"a\xE6\x97" "b", 4}, // a cut sequence: one mark per byte
        {"\xFF\xFE", 2},
        {"", 0},
    };
    for (const Case& c : cases) {
        const std::vector<int> edges = surface.character_edges(c.text);
        ASSERT_EQ(edges.size(), c.characters) << c.text;
        // The edges must strictly rise, so every character advances the width that the wrapping
        // uses.
        for (size_t i = 1; i < edges.size(); ++i)
            EXPECT_GT(edges[i], edges[i - 1]) << c.text;
    }
}
