// The main frame's sizes on screens of any size: how big it starts, how
// wide its panes are, the least sizes it keeps, and GTK's silence while it
// is shown, resized and closed. Also the toolbar's labels, and the Open URL
// dialog's fixed size.

#include "app/corvid_frame.h"
#include "app/frame_panes.h"
#include "app/frame_size.h"
#include "app/native_window.h"
#include "app/toolbar/toolbar_canvas.h"
#include "app/toolbar/toolbar_panel.h"
#include "client/video_entry.h"
#include "core/os/paths.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_list/video_list_canvas.h"
#include "panes/video_list/video_list_panel.h"
#include "stores/bookmarks/corvid_db.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_boxes.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <mutex>
#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

namespace {

wxString wx(const char* text)
{
    return wxString::FromUTF8(text);
}

// The panes' needs of a typical desktop font, with the pane table's
// minimums.
Frame_Pane_Sizes typical_panes()
{
    Frame_Pane_Sizes wanted;
    wanted.toolbar_height = 80;
    wanted.video_box_width = 180;
    wanted.video_list_width = 680;
    wanted.download_height = 130;
    wanted.video_box_min = frame_pane_info(Frame_Pane::VIDEO_BOX).min_size;
    wanted.video_list_min = frame_pane_info(Frame_Pane::VIDEO_LIST).min_size;
    wanted.download_min = frame_pane_info(Frame_Pane::VIDEO_DOWNLOAD).min_size;
    wanted.main_min = frame_pane_info(Frame_Pane::MAIN).min_size;
    return wanted;
}

Frame_Chrome typical_chrome()
{
    Frame_Chrome chrome;
    chrome.sash = 4;
    chrome.pane_border = 1;
    chrome.caption = 17;
    chrome.frame_extra = wxSize(0, 25);
    return chrome;
}

} // namespace

TEST(Frame_Size_Plan, EveryScreenGetsAFrameItsPanesFit)
{
    struct Case {
        wxSize work_area;
        wxSize frame;     // before it is maximised
        int list_width;   // of the Video List pane
    };
    const Frame_Chrome chrome = typical_chrome();
    const Frame_Pane_Sizes wanted = typical_panes();
    // Across, 2 sashes and 6 borders take 14 pixels; the box, the list and
    // the centre pane's least 300 want 1174. The least frame is 774 x 351.
    const Case cases[] = {
        {wxSize(1920, 1080), wxSize(1536, 864), 680},
        {wxSize(1280, 1024), wxSize(1174, 819), 680},
        {wxSize(1024, 768), wxSize(1024, 700), 530},
        {wxSize(800, 600), wxSize(800, 600), 306},
        {wxSize(500, 350), wxSize(774, 351), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.work_area.x << "x" << c.work_area.y);
        const Frame_Size_Plan plan = plan_frame_size(c.work_area, chrome, wanted);
        EXPECT_EQ(plan.frame, c.frame);
        EXPECT_EQ(plan.minimum, wxSize(774, 351));
        // A quarter of a 500-pixel screen is less than the box's least.
        EXPECT_EQ(plan.video_box_width, c.work_area.x > 500 ? 180 : 160);
        EXPECT_EQ(plan.video_list_width, c.list_width);
        // The centre pane keeps its least width.
        const int centre = plan.frame.x - 14 - plan.video_box_width - plan.video_list_width;
        EXPECT_GE(centre, 300);
        EXPECT_GE(plan.download_height, 100);
        EXPECT_LE(plan.download_height, 130);
    }
}

TEST(Frame_Size_Plan, TheListHoldsARowWhereTheCentrePaneKeepsItsWidth)
{
    struct Case {
        wxSize work_area;
        int frame_width;
        int list_width;
    };
    Frame_Pane_Sizes wanted = typical_panes();
    wanted.video_list_row_width = 810;
    wanted.main_width = 480;
    // Across, a whole row wants 180 + 810 + 480 and 14 for the chrome:
    // 1484. Where that does not fit, the list keeps two Detail cells and
    // the centre pane takes the rest.
    const Case cases[] = {
        {wxSize(1920, 1080), 1536, 810},
        {wxSize(1600, 1000), 1484, 810},
        {wxSize(1400, 1000), 1400, 726},
        {wxSize(1280, 1024), 1280, 680},
        {wxSize(1024, 768), 1024, 530},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.work_area.x << "x" << c.work_area.y);
        const Frame_Size_Plan plan = plan_frame_size(c.work_area, typical_chrome(), wanted);
        EXPECT_EQ(plan.frame.x, c.frame_width);
        EXPECT_EQ(plan.video_box_width, 180);
        EXPECT_EQ(plan.video_list_width, c.list_width);
        const int centre = plan.frame.x - 14 - plan.video_box_width - plan.video_list_width;
        EXPECT_GE(centre, c.list_width > 680 ? 480 : 300);
    }
}

TEST(Frame_Size_Plan, AWideTreeGetsAQuarterOfTheWidth)
{
    Frame_Pane_Sizes wanted = typical_panes();
    wanted.video_box_width = 2000;
    const Frame_Size_Plan plan = plan_frame_size(wxSize(1920, 1080), typical_chrome(), wanted);
    EXPECT_EQ(plan.video_box_width, 480);
    EXPECT_EQ(plan.video_list_width, 680);
}

namespace {

// Notes what GTK, GDK and GLib report as warnings or worse while it
// lives. GTK logs through GLib's structured log, which reaches only the
// program's one log writer: the first Toolkit_Warnings installs it, and it
// hands every message on to GLib's own writer.
class Toolkit_Warnings {
public:
    Toolkit_Warnings()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { g_log_set_writer_func(&Toolkit_Warnings::write, nullptr, nullptr); });
        active = this;
    }
    ~Toolkit_Warnings() { active = nullptr; }

    std::vector<std::string> messages;

private:
    static GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        if (active && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
            std::string message;
            for (gsize i = 0; i < count; ++i)
                if (std::string(fields[i].key) == "MESSAGE" && fields[i].length < 0)
                    message = static_cast<const char*>(fields[i].value);
            active->messages.push_back(message);
        }
        return g_log_writer_default(level, fields, count, data);
    }

    // Only the GUI thread makes windows, and tests run one at a time.
    static inline Toolkit_Warnings* active = nullptr;
};

// A main frame shown as the program shows it.
class Frame_Sizes : public testing::Test {
protected:
    void SetUp() override
    {
        set_config_directory(dir.path());
        open_frame();
    }
    void TearDown() override
    {
        close_frame();
        set_config_directory("config");
    }

    // As the program starts and ends.
    void open_frame()
    {
        frame = new Corvid_Frame(wx("Corvid"));
        show_maximized(frame);
        ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
        settle();
    }
    void close_frame()
    {
        if (frame) {
            frame->Destroy();
            pump_until([&] { return !frame; });
        }
    }

    // Lets the size events and the layout they cause run.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            pump_events();
    }

    wxAuiManager& manager() { return *wxAuiManager::GetManager(frame); }
    wxWindow* pane_window(Frame_Pane place) { return manager().GetPane(wx(frame_pane_name(place))).window; }

    // Every pane keeps the least size of the pane table, and no two panes
    // overlap.
    void expect_panes_keep_their_least_sizes()
    {
        std::vector<Drawn_Box> panes;
        for (Frame_Pane place : {Frame_Pane::TOOLBAR, Frame_Pane::VIDEO_BOX, Frame_Pane::VIDEO_LIST,
                                 Frame_Pane::VIDEO_DOWNLOAD, Frame_Pane::MAIN}) {
            wxWindow* window = pane_window(place);
            const wxSize least = frame_pane_info(place).min_size;
            EXPECT_GE(window->GetSize().x, least.x) << frame_pane_name(place);
            EXPECT_GE(window->GetSize().y, least.y) << frame_pane_name(place);
            panes.push_back({frame_pane_name(place), window->GetRect()});
        }
        EXPECT_EQ(overlapping_boxes(panes), std::vector<std::string>{});
        EXPECT_EQ(boxes_outside(panes, wxRect(frame->GetClientSize())), std::vector<std::string>{});
    }

    Temp_Dir dir;
    wxWeakRef<Corvid_Frame> frame;
};

std::vector<Video_Entry> some_entries(int count)
{
    std::vector<Video_Entry> list(static_cast<size_t>(count));
    for (Video_Entry& entry : list) {
        entry.title = "A video";
        entry.view_count = 49245754;
        entry.rating = 294;
    }
    return list;
}

wxTreeCtrl* video_box_tree(Corvid_Frame* frame)
{
    for (wxWindow* child : frame->get_video_box_panel()->GetChildren())
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(child))
            return tree;
    return nullptr;
}

} // namespace

TEST_F(Frame_Sizes, TheFrameStartsAtASizeItsPanesFit)
{
    const wxRect work_area = wxDisplay(0u).GetClientArea();
    // Without a window manager nothing maximises the frame: it keeps the
    // size it was given, on the work area where that is large enough.
    EXPECT_GE(frame->GetSize().x, std::min(1024, work_area.width));
    EXPECT_GE(frame->GetSize().y, std::min(700, work_area.height));
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);
    expect_panes_keep_their_least_sizes();

    // The toolbar is as high as its labels need.
    Toolbar_Canvas* toolbar = frame->get_toolbar_panel()->get_canvas();
    EXPECT_GE(toolbar->GetClientSize().y, toolbar->GetMinSize().y);

    // The list shows two Detail cells across where the display is wide
    // enough for them and the centre pane.
    Video_List_Canvas* canvas = frame->get_video_list_panel()->get_canvas();
    canvas->set_results("Search Result:", some_entries(4));
    settle();
    EXPECT_GE(pane_window(Frame_Pane::VIDEO_LIST)->GetSize().x, 640);
    if (work_area.width >= 1280) {
        EXPECT_EQ(canvas->get_grid().columns, 2);
    }
    // A List row shows whole, unless the centre pane needs the room to
    // show its own controls whole.
    canvas->set_view_mode(VIEW_LIST);
    settle();
    const bool row_shows_whole = canvas->GetClientSize().x >= canvas->get_grid().pitch_x();
    const bool centre_needs_the_room =
        pane_window(Frame_Pane::MAIN)->GetSize().x <= pane_window(Frame_Pane::MAIN)->GetBestSize().x;
    EXPECT_TRUE(row_shows_whole || centre_needs_the_room)
        << "row " << canvas->get_grid().pitch_x() << " in " << canvas->GetClientSize().x
        << ", centre pane " << pane_window(Frame_Pane::MAIN)->GetSize().x;

    // The tree's labels are whole.
    wxTreeCtrl* tree = video_box_tree(frame);
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId root = tree->GetRootItem();
    wxTreeItemIdValue top_cookie;
    const wxTreeItemId feeds = tree->GetFirstChild(root, top_cookie);
    ASSERT_TRUE(feeds.IsOk());
    wxTreeItemIdValue cookie;
    int feed_count = 0;
    for (wxTreeItemId feed = tree->GetFirstChild(feeds, cookie); feed.IsOk(); feed = tree->GetNextChild(feeds, cookie)) {
        wxRect label;
        ASSERT_TRUE(tree->GetBoundingRect(feed, label, true));
        EXPECT_LE(label.GetRight(), tree->GetClientSize().x) << tree->GetItemText(feed).utf8_string();
        ++feed_count;
    }
    EXPECT_EQ(feed_count, 8);
}

// Bookmark titles are the user's and may be of any length: a long one
// leaves the panes as they were at the next start, and the tree scrolls
// to it.
TEST_F(Frame_Sizes, ALongBookmarkTitleLeavesThePanesAsTheyWere)
{
    const Frame_Pane places[] = {Frame_Pane::VIDEO_BOX, Frame_Pane::VIDEO_LIST, Frame_Pane::MAIN};
    const auto where = [&](Frame_Pane place) {
        const wxRect box = pane_window(place)->GetRect();
        return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x"
            + std::to_string(box.height);
    };
    std::vector<std::string> before;
    for (Frame_Pane place : places)
        before.push_back(where(place));
    close_frame();

    Corvid_DB bookmarks;
    Video_Entry video;
    for (int i = 0; i < 8; ++i)
        video.title += "A rather long title for a video, ";
    Bookmark_Entry entry;
    ASSERT_TRUE(entry.set_video(video));
    bookmarks.add(entry);
    ASSERT_TRUE(bookmarks.save());
    ASSERT_NO_FATAL_FAILURE(open_frame());

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(where(places[i]), before[i]) << frame_pane_name(places[i]);
    wxTreeCtrl* tree = video_box_tree(frame);
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    const wxTreeItemId bookmark_branch = tree->GetLastChild(tree->GetRootItem());
    const wxTreeItemId bookmark = tree->GetFirstChild(bookmark_branch, cookie);
    ASSERT_TRUE(bookmark.IsOk());
    // The title reaches past the tree's width, and the tree scrolls to
    // its end.
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(bookmark, label, true));
    EXPECT_GT(label.GetRight(), tree->GetClientSize().x);
    EXPECT_GE(tree->GetVirtualSize().x, label.GetRight());
}

TEST_F(Frame_Sizes, ShownResizedAndClosedWithoutAToolkitWarning)
{
    Toolkit_Warnings warnings;
    const wxSize first_size = frame->GetSize();
    const int list_width = pane_window(Frame_Pane::VIDEO_LIST)->GetSize().x;
    const int download_height = pane_window(Frame_Pane::VIDEO_DOWNLOAD)->GetSize().y;
    for (const wxSize& size : {wxSize(1280, 1024), wxSize(1024, 768), wxSize(800, 600), wxSize(500, 350),
                               wxSize(1100, 800), first_size}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        frame->SetSize(size);
        // A frame asked to be smaller than its panes' least sizes stays
        // at its least size.
        const wxSize expected(std::max(size.x, frame->GetMinSize().x), std::max(size.y, frame->GetMinSize().y));
        EXPECT_TRUE(pump_until([&] { return frame->GetSize() == expected; }));
        settle();
        expect_panes_keep_their_least_sizes();
    }
    // Back at its first size, the panes that gave way have their room back.
    EXPECT_EQ(pane_window(Frame_Pane::VIDEO_LIST)->GetSize().x, list_width);
    EXPECT_EQ(pane_window(Frame_Pane::VIDEO_DOWNLOAD)->GetSize().y, download_height);

    // At its least size, a side pane hidden and shown again still leaves
    // the centre pane its room.
    frame->SetSize(wxSize(500, 350));
    ASSERT_TRUE(pump_until([&] { return frame->GetSize() == frame->GetMinSize(); }));
    for (int i = 0; i < 2; ++i) {
        frame->toggle_video_list_pane();
        settle();
    }
    expect_panes_keep_their_least_sizes();

    frame->Maximize(false);
    settle();
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);

    frame->Close(true);
    ASSERT_TRUE(pump_until([&] { return !frame; }));
    EXPECT_EQ(warnings.messages, std::vector<std::string>{});
}

TEST_F(Frame_Sizes, TheOpenUrlDialogCannotBeResized)
{
    // A window manager puts its resize handle under the buttons of a
    // dialog that can be resized.
    bool fixed = false;
    wxTEST_DIALOG(frame->open_url(), Note_Fixed_Size(&fixed));
    EXPECT_TRUE(fixed);
}
