/*
 * Tests the toolbar from its pure layout arithmetic up to a docked toolbar in the main frame. The
 * layout cases fix the geometry: 80-pixel cells, a tool area inset 8 pixels on each side, and
 * items centred in that area. Recording_Tool stands in for real tools, so a test can see which
 * tool was clicked, labelled or deleted. The Toolbar fixture builds a bare panel in a plain frame,
 * and Frame_Toolbar uses the real frame with its six tools and AUI panes. Clicks are sent as
 * synthetic events and followed by pumping the event loop, because the canvas runs a tool only
 * after the mouse handler returns.
 */
#include "app/about_dialog.h"
#include "app/corvid_frame.h"
#include "app/frame_panes.h"
#include "app/toolbar/toolbar_canvas.h"
#include "app/toolbar/toolbar_layout.h"
#include "app/toolbar/toolbar_panel.h"
#include "app/toolbar/toolbar_tools.h"
#include "tests/support/gui_test.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/region.h>
#include <wx/weakref.h>

namespace {

// Reads the literal as UTF-8 rather than in the locale's encoding.
wxString wx(const char* text)
{
    return wxString::FromUTF8(text);
}

// What the recording tools saw.
struct Tool_Log {
    // Indices of the tools whose on_click ran, in the order they ran; a tool clicked twice appears
    // twice.
    std::vector<size_t> clicks;
    // Indices of the tools asked for their label, which happens both when a tool is added and when
    // it is painted.
    std::vector<size_t> drawn;
    // Filled by each tool's destructor, so it records which tools were deleted and in what order.
    std::vector<size_t> destroyed;
};

// A tool that records what is done with it instead of acting on a frame.
class Recording_Tool : public Toolbar_Tool {
public:
    // `index` is the tool's position as the test adds it; `log` must outlive the tool, which holds
    // only a reference to it.
    Recording_Tool(size_t index, Tool_Log& log, std::string label = "Tool")
        : index(index), log(log), label(std::move(label))
    {
    }
    ~Recording_Tool() override { log.destroyed.push_back(index); }

    void on_click() override { log.clicks.push_back(index); }
    void get_bitmap(wxBitmap&) override {}
    void get_label(std::string& out) override
    {
        log.drawn.push_back(index);
        out = label;
    }
    void get_help_text(std::string& out) override { out = label; }

private:
    size_t index;
    Tool_Log& log;
    std::string label;
};

// A toolbar in a plain frame.
class Toolbar : public testing::Test {
protected:
    void SetUp() override
    {
        window = new wxFrame(nullptr, wxID_ANY, wx("toolbar"));
        panel = new Toolbar_Panel(window, nullptr);
    }
    void TearDown() override
    {
        // Checked because a test may already have destroyed the frame; the weak reference becomes
        // null once the frame is deleted.
        if (window) {
            window->Destroy();
            // Destroy only schedules the deletion, so events are pumped until the frame is really
            // gone.
            pump_until([&] { return !window; });
        }
    }

    void add_recording_tools(size_t count)
    {
        // Each tool's index equals its position on the strip, so log entries map directly to cell
        // numbers.
        for (size_t i = 0; i < count; ++i)
            panel->add_tool(new Recording_Tool(i, log));
    }

    // Presses the left button at `x` and lets every call it posted run.
    void left_click(int x, int y = 20)
    {
        send_mouse_event(canvas(), wxEVT_LEFT_DOWN, x, y);
        settle();
    }
    void quick_clicks(int x)
    {
        send_quick_clicks(canvas(), x, 20);
        settle();
    }
    void settle()
    {
        // The CallAfter is queued behind any call the click posted, so once it has run, those have
        // run too.
        bool settled = false;
        canvas()->CallAfter([&] { settled = true; });
        ASSERT_TRUE(pump_until([&] { return settled; }));
    }

    Toolbar_Canvas* canvas() { return panel->get_canvas(); }

    wxWeakRef<wxFrame> window;
    Toolbar_Panel* panel = nullptr;
    Tool_Log log;
};

// Draws the canvas's tools touched by `area` on a white picture.
wxImage render(Toolbar_Canvas* canvas, const wxRect& area, const wxSize& size)
{
    // The inner scope ends the memory DC before the bitmap is converted, since the bitmap is still
    // selected into the DC until then.
    wxBitmap picture(size, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Only the region is given, so the canvas itself decides which tools the area touches.
        canvas->paint(dc, wxRegion(area));
    }
    return picture.ConvertToImage();
}

bool is_white(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The leftmost column from `from_x` to `to_x` with a painted pixel in rows
// `from_y` and below; -1 when all are white.
int first_ink_column(const wxImage& image, int from_x, int to_x, int from_y)
{
    // The scan goes column by column, so the first painted pixel found lies in the leftmost
    // painted column.
    for (int x = from_x; x < to_x; ++x)
        for (int y = from_y; y < image.GetHeight(); ++y)
            if (!is_white(image, x, y))
                return x;
    return -1;
}

// The rightmost such column; -1 when all are white.
int last_ink_column(const wxImage& image, int from_x, int to_x, int from_y)
{
    for (int x = to_x - 1; x >= from_x; --x)
        for (int y = from_y; y < image.GetHeight(); ++y)
            if (!is_white(image, x, y))
                return x;
    return -1;
}

} // namespace

// With 80-pixel cells, cell 0 spans 0 to 79 and its tool area 8 to 72. So 7 and 73 miss, 88 is
// tool 1, and 472 is tool 5 (400 + 72). A position of 480 or more lies past the sixth tool, and a
// negative one lies before the strip.
TEST(Toolbar_Layout, ToolAtX)
{
    struct Case {
        int x;
        int tool;
    } cases[] = {
        {0, -1},  {7, -1},  {8, 0},   {40, 0},  {72, 0},  {73, -1}, {79, -1},  {80, -1},
        {87, -1}, {88, 1},  {152, 1}, {153, -1}, {472, 5}, {479, -1}, {480, -1}, {488, -1},
        {-1, -1}, {-75, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolbar_tool_at(c.x, 6), c.tool) << "x " << c.x;
    // With no tools, every position misses.
    EXPECT_EQ(toolbar_tool_at(8, 0), -1);
}

TEST(Toolbar_Layout, ToolsInUpdateRectangle)
{
    struct Case {
        int x, width;
        size_t tools;
        int first, last; // last < first: none
    } cases[] = {
        {100, 71, 6, 1, 2}, {0, 80, 6, 0, 1},  {0, 79, 6, 0, 0},  {0, 2000, 6, 0, 5},
        {450, 100, 6, 5, 5}, {480, 10, 6, 0, -1}, {0, 80, 0, 0, -1},
    };
    // The right edge x + width counts as touched. {0, 80} reaches pixel 80 and so cell 1, while
    // {0, 79} stays in cell 0. {450, 100} is clamped to the last tool, and {480, 10} starts past
    // it, giving an empty span.
    for (const Case& c : cases) {
        const Toolbar_Tool_Span span = toolbar_tools_in(c.x, c.width, c.tools);
        SCOPED_TRACE(testing::Message() << "x " << c.x << " width " << c.width);
        EXPECT_EQ(span.empty(), c.last < c.first);
        if (!span.empty()) {
            EXPECT_EQ(span.first, c.first);
            EXPECT_EQ(span.last, c.last);
        }
    }
}

TEST(Toolbar_Layout, ItemPlacement)
{
    // An item is centred in the 64-pixel tool area: 48 pixels leave 16 on each side, so the item
    // sits at cell x + 8 + 8.
    EXPECT_EQ(toolbar_item_x(0, 48), 16);
    EXPECT_EQ(toolbar_item_x(160, 48), 176);
    // A 35-pixel item gets 8 + (64 - 35) / 2 = 8 + 14, with the division rounding down.
    EXPECT_EQ(toolbar_item_x(80, 35), 88 + 14);
    EXPECT_EQ(toolbar_item_x(80, 64), 88);
    // Items as wide as the tool area or wider start at its left edge rather than spilling left
    // into the gap.
    EXPECT_EQ(toolbar_item_x(80, 120), 88);
}

TEST(Toolbar_Tools, LabelsHelpTextsAndIcons)
{
    struct Case {
        std::function<Toolbar_Tool*()> make;
        const char* label;
        const char* help;
    } cases[] = {
        {[] { return new Disk_Toolbar_Tool(nullptr); }, "Disk", "Local Disk"},
        {[] { return new Open_URL_Toolbar_Tool(nullptr); }, "Open URL", "Open Video URL Directly"},
        {[] { return new Download_Toolbar_Tool(nullptr); }, "Download", "Show Download Pane"},
        {[] { return new Video_Box_Toolbar_Tool(nullptr); }, "Video Box", "Show Video Box Pane"},
        {[] { return new Video_List_Toolbar_Tool(nullptr); }, "Video List", "Show Video List Pane"},
        {[] { return new About_Toolbar_Tool(nullptr); }, "About", "This Corvid Information"},
        {[] { return new Setup_Toolbar_Tool(nullptr); }, "Setup", "Setup Corvid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each tool is built with a null argument, so labels, help texts and icons must not depend
        // on it; the tool is deleted at the end of each case.
        std::unique_ptr<Toolbar_Tool> tool(c.make());
        std::string label, help;
        tool->get_label(label);
        tool->get_help_text(help);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(help, c.help);

        wxBitmap icon;
        tool->get_bitmap(icon);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetSize(), wxSize(48, 48));
        EXPECT_NE(icon.GetMask(), nullptr) << "the icon is drawn on the strip's own background";
    }
}

TEST_F(Toolbar, ClicksRunTheToolUnderThem)
{
    add_recording_tools(6);
    struct Case {
        int x;
        int tool;
    } cases[] = {{8, 0}, {72, 0}, {7, -1}, {73, -1}, {88, 1}, {472, 5}, {480, -1}};
    for (const Case& c : cases) {
        log.clicks.clear();
        // left_click waits for posted calls, so a missed click is shown by an empty log, not by a
        // pending call.
        left_click(c.x);
        if (c.tool < 0)
            EXPECT_TRUE(log.clicks.empty()) << "x " << c.x;
        else
            EXPECT_EQ(log.clicks, std::vector<size_t>{size_t(c.tool)}) << "x " << c.x;
    }
    log.clicks.clear();
    // y 75 lies well below the label row, yet x 200 falls in the tool area of cell 2 (168 to 232).
    left_click(200, 75);
    EXPECT_EQ(log.clicks, std::vector<size_t>{2}) << "any height in a tool's column counts";
}

// The second of two quick clicks comes as a double click: it runs the tool
// again, as a slower click would.
TEST_F(Toolbar, QuickClicksEachRunTheTool)
{
    add_recording_tools(6);
    // 88 is the left edge of tool 1's area; both the down event and the double click it turns into
    // must reach on_click.
    quick_clicks(88);
    EXPECT_EQ(log.clicks, (std::vector<size_t>{1, 1}));
    log.clicks.clear();
    quick_clicks(80); // in the gap
    EXPECT_TRUE(log.clicks.empty());
}

TEST_F(Toolbar, ClickRunsTheToolAfterTheHandlerReturns)
{
    add_recording_tools(1);
    // Sent without settling, so the log is read before any posted call can run.
    send_mouse_event(canvas(), wxEVT_LEFT_DOWN, 40, 20);
    EXPECT_TRUE(log.clicks.empty()) << "a modal dialog must not open inside the mouse handler";
    EXPECT_TRUE(pump_until([&] { return !log.clicks.empty(); }));
    EXPECT_EQ(log.clicks, std::vector<size_t>{0});
}

TEST_F(Toolbar, PaintRedrawsOnlyTheToolsTheUpdateTouches)
{
    add_recording_tools(6);
    log.drawn.clear(); // adding a tool measures its label
    // The area spans x 100 to 171, so only cells 1 and 2 are touched.
    render(canvas(), wxRect(100, 0, 71, 80), wxSize(480, 80));
    EXPECT_EQ(log.drawn, (std::vector<size_t>{1, 2}));

    log.drawn.clear();
    // The area lies entirely past the sixth tool, so nothing is drawn.
    render(canvas(), wxRect(480, 0, 200, 80), wxSize(700, 80));
    EXPECT_TRUE(log.drawn.empty());
}

TEST_F(Toolbar, LabelsAndIconsArePlacedInTheirToolArea)
{
    panel->add_tool(new About_Toolbar_Tool(nullptr));
    panel->add_tool(new Recording_Tool(1, log, "A label much wider than the tool area"));
    // The wide label widens every cell: its tool area holds it, 8 pixels
    // of gap on either side.
    const int cell = canvas()->get_cell_width();
    // The canvas widens all its cells to fit the widest label, so one long label makes every cell
    // wider than toolbar_cell_width.
    ASSERT_GT(cell, toolbar_cell_width);
    const wxImage image = render(canvas(), wxRect(0, 0, 2 * cell, 80), wxSize(2 * cell, 80));

    // "About" is narrower than the tool area: as much space on its left
    // as on its right, give or take the glyphs' side bearings.
    const int about_left = first_ink_column(image, 0, cell, 54);
    const int about_right = last_ink_column(image, 0, cell, 54);
    ASSERT_GT(about_left, 8);
    ASSERT_LT(about_right, cell - 8);
    // The left margin inside the tool area must match the right margin within 3 pixels.
    EXPECT_NEAR(about_left - 8, cell - 8 - (about_right + 1), 3);

    const int wide_left = first_ink_column(image, cell, 2 * cell, 54);
    EXPECT_GE(wide_left, cell + 8) << "a wide label starts at its tool area";
    EXPECT_LE(wide_left, cell + 8 + 2);
    EXPECT_LE(last_ink_column(image, cell, 2 * cell, 54), 2 * cell - 8);

    // The 48-pixel icon is centred in the tool area (x0 + 16 in an
    // 80-pixel cell) at y 4, its transparent pixels left as the background
    // was.
    const int icon_x = toolbar_item_x(0, 48, cell);
    EXPECT_EQ(icon_x, (cell - 48) / 2);
    wxBitmap icon;
    About_Toolbar_Tool(nullptr).get_bitmap(icon);
    const wxImage expected = icon.ConvertToImage();
    ASSERT_TRUE(expected.HasMask());
    int differences = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // Pixels in the mask colour are transparent, so they must show the white background
            // instead of the mask colour.
            const bool transparent = expected.GetRed(x, y) == expected.GetMaskRed() &&
                                     expected.GetGreen(x, y) == expected.GetMaskGreen() &&
                                     expected.GetBlue(x, y) == expected.GetMaskBlue();
            const bool same = transparent ? is_white(image, icon_x + x, 4 + y)
                                          : image.GetRed(icon_x + x, 4 + y) == expected.GetRed(x, y) &&
                                                image.GetGreen(icon_x + x, 4 + y) == expected.GetGreen(x, y) &&
                                                image.GetBlue(icon_x + x, 4 + y) == expected.GetBlue(x, y);
            differences += same ? 0 : 1;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(Toolbar, DeletesItsToolsWithTheCanvas)
{
    add_recording_tools(3);
    // The tools are deleted with the canvas, which is destroyed along with the frame, so the log
    // shows all three in the order they were added.
    window->Destroy();
    ASSERT_TRUE(pump_until([&] { return !window; }));
    EXPECT_EQ(log.destroyed, (std::vector<size_t>{0, 1, 2}));
}

namespace {

// A main frame with its panes and a toolbar holding the frame's six tools in
// their order.
class Frame_Toolbar : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame creates its own toolbar panel and tools; the fixture only keeps pointers to
        // them.
        frame = new Corvid_Frame(wx("Corvid"));

        toolbar = frame->get_toolbar_panel();
    }
    void TearDown() override
    {
        frame->Destroy();
        pump_until([&] { return !frame; });
    }

    // The AUI manager is found from the managed frame, so panes are looked up by name just as the
    // frame docks them.
    wxAuiManager& manager() { return *wxAuiManager::GetManager(frame); }

    bool shown(Frame_Pane place) { return manager().GetPane(wx(frame_pane_name(place))).IsShown(); }

    void click_tool(size_t index)
    {
        // 40 pixels into the cell lies inside the tool area of a default 80-pixel cell (8 to 72).
        send_mouse_event(toolbar->get_canvas(), wxEVT_LEFT_DOWN, toolbar_cell_x(index) + 40, 30);
    }

    wxWeakRef<Corvid_Frame> frame;
    Toolbar_Panel* toolbar = nullptr;
};

} // namespace

TEST_F(Frame_Toolbar, FrameDocksItsToolbarWithTheSixToolsInOrder)
{
    wxAuiPaneInfo& pane = manager().GetPane(wx("Toolbar"));
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.window, toolbar);
    std::vector<std::string> labels;
    // The Setup tool built in LabelsHelpTextsAndIcons is not among the frame's six tools.
    for (Toolbar_Tool* tool : toolbar->get_canvas()->get_tools()) {
        std::string label;
        tool->get_label(label);
        labels.push_back(label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Disk", "Open URL", "Download", "Video Box",
                                                "Video List", "About"}));
}

TEST_F(Frame_Toolbar, ViewToolsToggleTheirPanes)
{
    struct Case {
        size_t tool;
        Frame_Pane place;
    } cases[] = {
        {2, Frame_Pane::VIDEO_DOWNLOAD},
        {3, Frame_Pane::VIDEO_BOX},
        {4, Frame_Pane::VIDEO_LIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frame_pane_name(c.place));
        // Each view pane must start shown, so that the first click hides it and the second shows
        // it again.
        ASSERT_TRUE(shown(c.place));
        click_tool(c.tool);
        EXPECT_TRUE(pump_until([&] { return !shown(c.place); }));
        click_tool(c.tool);
        EXPECT_TRUE(pump_until([&] { return shown(c.place); }));
    }
}

namespace {

// Answers every modal dialog at once, noting whether each was an About box.
class Answering_Hook : public wxModalDialogHook {
public:
    std::vector<bool> shown_about;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The type check on the dialog shows whether the frame opened an About_Dialog, not just
        // some modal dialog.
        shown_about.push_back(dynamic_cast<About_Dialog*>(dialog) != nullptr);
        // A result other than wxID_NONE makes ShowModal return it at once, without showing the
        // dialog.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST_F(Frame_Toolbar, AboutToolShowsTheAboutDialog)
{
    Answering_Hook hook;
    hook.Register();
    click_tool(5);
    EXPECT_TRUE(pump_until([&] { return !hook.shown_about.empty(); }));
    // Unregistered before the checks, so a failed expectation cannot leave the hook answering
    // later tests' dialogs.
    hook.Unregister();
    EXPECT_EQ(hook.shown_about, std::vector<bool>{true});
}

TEST(Toolbar_Layout, CellsAndStripGrowForTheFont)
{
    // A label up to 64 pixels wide fits the default 80-pixel cell; a 90-pixel label needs 90 + 16
    // = 106 for the two 8-pixel gaps.
    EXPECT_EQ(toolbar_cell_width_for(40), 80);
    EXPECT_EQ(toolbar_cell_width_for(64), 80);
    EXPECT_EQ(toolbar_cell_width_for(90), 106);
    EXPECT_EQ(toolbar_height_for(12), 80);
    EXPECT_EQ(toolbar_height_for(30), 86);
    // In wider cells the tool area keeps 8 pixels of gap on either side.
    EXPECT_EQ(toolbar_tool_at(100, 6, 100), -1);
    EXPECT_EQ(toolbar_tool_at(107, 6, 100), -1);
    EXPECT_EQ(toolbar_tool_at(108, 6, 100), 1);
    EXPECT_EQ(toolbar_tool_at(192, 6, 100), 1);
    EXPECT_EQ(toolbar_tool_at(193, 6, 100), -1);
    EXPECT_EQ(toolbar_item_x(100, 48, 100), 126);
}

TEST_F(Frame_Toolbar, LabelsAreWholeAndApartInThePlatformsFont)
{
    Toolbar_Canvas* canvas = toolbar->get_canvas();
    const int cell = canvas->get_cell_width();
    // The canvas's least height is taken as the strip's height, which is the height it has on
    // screen.
    const int strip = canvas->GetMinSize().y;
    const size_t count = canvas->get_tools().size();
    // Drawn on a picture taller than the strip: ink below the strip's
    // height would be cut off on screen.
    const int width = static_cast<int>(count) * cell;
    // The picture is 20 pixels taller than the strip, so ink drawn below the strip shows up
    // instead of being clipped.
    const wxImage image = render(canvas, wxRect(0, 0, width, strip), wxSize(width, strip + 20));
    for (size_t index = 0; index < count; ++index) {
        const int cell_x = toolbar_cell_x(index, cell);
        const int left = first_ink_column(image, cell_x, cell_x + cell, toolbar_label_y);
        const int right = last_ink_column(image, cell_x, cell_x + cell, toolbar_label_y);
        ASSERT_GE(left, 0) << index;
        // Each label stays in its own tool area, clear of its neighbours.
        EXPECT_GE(left, cell_x + 8) << index;
        EXPECT_LE(right, cell_x + cell - 8) << index;
        // Every row past the strip's height must stay white, or that part of the label would be
        // cut off on screen.
        for (int y = strip; y < image.GetHeight(); ++y)
            for (int x = cell_x; x < cell_x + cell; ++x)
                ASSERT_TRUE(is_white(image, x, y)) << "tool " << index << " draws below the strip at y " << y;
    }
}
