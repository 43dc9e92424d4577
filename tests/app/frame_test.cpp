/*
 * Tests the main frame: the pane table that places each pane in the AUI manager, the menu bar, the
 * View items that toggle panes, closing through Exit or the close box, the frame icon lookup, and
 * the mediators that forward to whichever Pane_Targets callbacks are set. Main_Frame builds a
 * fresh frame for each test and holds it by weak reference, so tests and TearDown can see when the
 * toolkit has actually deleted it.
 */
#include "app/corvid_frame.h"
#include "app/frame_icon.h"
#include "app/frame_panes.h"
#include "app/startup_environment.h"
#include "app/toolbar/toolbar_panel.h"
#include "client/video_entry.h"
#include "core/os/paths.h"
#include "panes/download/video_download_panel.h"
#include "panes/video_box/video_box_panel.h"
#include "panes/video_list/video_list_panel.h"
#include "player/main_ui_panel.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/weakref.h>

namespace {

// Literals here are UTF-8, and converting explicitly keeps the result independent of the current
// locale.
wxString wx(const char* text)
{
    return wxString::FromUTF8(text);
}

// A frame for one test, destroyed the way the toolkit destroys it.
class Main_Frame : public testing::Test {
protected:
    void SetUp() override { frame = new Corvid_Frame(wx("Corvid")); }
    void TearDown() override
    {
        if (frame) {
            // Destroy only queues deletion, so events are pumped until the weak reference clears
            // before the next test starts. A test that already closed the frame leaves frame null
            // and skips this.
            frame->Destroy();
            pump_until([&] { return !frame; });
        }
    }

    // Dereferenced without a check, so this needs a frame that an AUI manager manages.
    wxAuiManager& manager() { return *wxAuiManager::GetManager(frame); }

    bool shown(Frame_Pane place) { return manager().GetPane(wx(frame_pane_name(place))).IsShown(); }

    void choose(int id)
    {
        // Sends the command through the frame's own event handling, as a menu click would, so the
        // real handlers run.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Clears itself when the toolkit deletes the frame, which is how the tests wait for
    // destruction.
    wxWeakRef<Corvid_Frame> frame;
};

} // namespace

TEST(Frame_Panes, Table)
{
    struct Case {
        Frame_Pane place;
        const char* name;
        int direction, layer;
        wxSize min_size;
        bool caption, close_button, floatable, dockable, center;
    } cases[] = {
        {Frame_Pane::TOOLBAR, "Toolbar", wxAUI_DOCK_TOP, 2, wxDefaultSize, false, false, false, false, false},
        {Frame_Pane::VIDEO_BOX, "Video Box", wxAUI_DOCK_LEFT, 1, wxSize(160, 100), true, true, false, false, false},
        {Frame_Pane::VIDEO_LIST, "Video List", wxAUI_DOCK_LEFT, 0, wxSize(300, 100), true, true, false, false, false},
        {Frame_Pane::VIDEO_DOWNLOAD, "Video Download", wxAUI_DOCK_BOTTOM, 3, wxSize(160, 100), true, true, false, false, false},
        {Frame_Pane::MAIN, "Main", wxAUI_DOCK_CENTER, 0, wxSize(300, 100), false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxAuiPaneInfo pane = frame_pane_info(c.place);
        EXPECT_EQ(pane.name, wx(c.name));
        EXPECT_EQ(pane.dock_direction, c.direction);
        EXPECT_EQ(pane.dock_layer, c.layer);
        EXPECT_EQ(pane.min_size, c.min_size);
        EXPECT_EQ(pane.HasCaption(), c.caption);
        EXPECT_EQ(pane.HasCloseButton(), c.close_button);
        EXPECT_EQ(pane.IsFloatable(), c.floatable);
        EXPECT_EQ(pane.IsDockable(), c.dockable);
        EXPECT_EQ(pane.HasMaximizeButton(), c.place != Frame_Pane::TOOLBAR);
        EXPECT_TRUE(pane.IsShown());
        // Worked case: the toolbar has no caption and is not the centre pane, so its caption text
        // is still "Toolbar"; only the centre Main pane has an empty caption.
        EXPECT_EQ(pane.caption, c.caption ? wx(c.name) : (c.center ? wxString() : wx(c.name)));
    }
    wxAuiPaneInfo toolbar = frame_pane_info(Frame_Pane::TOOLBAR);
    EXPECT_EQ(toolbar.best_size, wxSize(200, 80));
    // The toolbar is fixed in its dock yet resizable, and unlike the centre pane it has no border.
    EXPECT_TRUE(toolbar.HasFlag(wxAuiPaneInfo::optionDockFixed));
    EXPECT_FALSE(toolbar.HasBorder());
    EXPECT_TRUE(toolbar.IsResizable());
    EXPECT_TRUE(frame_pane_info(Frame_Pane::MAIN).HasBorder());
}

TEST_F(Main_Frame, Menus)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), wx("&File"));
    EXPECT_EQ(bar->GetMenuLabel(1), wx("&View"));
    EXPECT_EQ(bar->GetMenuLabel(2), wx("&Help"));

    struct Item {
        size_t menu;
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {0, ID_OPEN_URL, "Open &URL", "Open YouTube video"},
        {0, ID_OPEN_FILE, "Open &File", "Open flv file"},
        {0, ID_EXIT, "E&xit", "Exit"},
        {1, ID_VIEW_VIDEO_BOX, "Video &Box", "Show video box pane"},
        {1, ID_VIEW_VIDEO_LIST, "Video &List", "Show video list pane"},
        {1, ID_VIEW_DOWNLOAD, "Video Download", "Show video download pane"},
        {2, ID_CHECK_UPDATE, "Check &Update", "Check update"},
        {2, ID_ABOUT, "&About", "Corvid information"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        wxMenuItem* found = bar->GetMenu(item.menu)->FindItem(item.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetItemLabel(), wx(item.label));
        EXPECT_EQ(found->GetHelp(), wx(item.help));
        EXPECT_EQ(found->GetKind(), wxITEM_NORMAL);
    }
    // Open URL and Open File come first, the separator sits at position 2, and Exit is last.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 4u) << "with one separator";
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(2)->IsSeparator());
    // Pins the numeric values of two command ids, so renumbering the ids cannot change them
    // unnoticed.
    EXPECT_EQ(ID_EXIT, 6003);
    EXPECT_EQ(ID_ABOUT, 6014);
}

TEST_F(Main_Frame, ViewItemsToggleTheirPanes)
{
    struct Case {
        Frame_Pane place;
        int id;
    } cases[] = {
        {Frame_Pane::VIDEO_BOX, ID_VIEW_VIDEO_BOX},
        {Frame_Pane::VIDEO_LIST, ID_VIEW_VIDEO_LIST},
        {Frame_Pane::VIDEO_DOWNLOAD, ID_VIEW_DOWNLOAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frame_pane_name(c.place));
        ASSERT_TRUE(shown(c.place));
        // The same id hides a shown pane and then shows it again, so View items toggle rather than
        // set.
        choose(c.id);
        EXPECT_FALSE(shown(c.place));
        choose(c.id);
        EXPECT_TRUE(shown(c.place));

        // The caption's close button hides the pane the same way.
        manager().ClosePane(manager().GetPane(wx(frame_pane_name(c.place))));
        EXPECT_FALSE(shown(c.place));
        // After a close from the caption button, the item shows the pane again, so the toggle
        // follows the pane's real state rather than a remembered flag.
        choose(c.id);
        EXPECT_TRUE(shown(c.place));
    }
}

TEST_F(Main_Frame, BuiltPanesSitInTheirPlaces)
{
    struct Case {
        Frame_Pane place;
        wxWindow* window;
    } cases[] = {
        {Frame_Pane::TOOLBAR, frame->get_toolbar_panel()},
        {Frame_Pane::VIDEO_BOX, frame->get_video_box_panel()},
        {Frame_Pane::VIDEO_LIST, frame->get_video_list_panel()},
        {Frame_Pane::VIDEO_DOWNLOAD, frame->get_video_download_panel()},
        {Frame_Pane::MAIN, frame->get_main_ui_panel()},
    };
    for (const Case& c : cases) {
        // Each built panel must be the window of the pane with its table name, docked in the
        // table's direction.
        wxAuiPaneInfo& pane = manager().GetPane(wx(frame_pane_name(c.place)));
        ASSERT_TRUE(pane.IsOk()) << frame_pane_name(c.place);
        EXPECT_EQ(pane.window, c.window);
        EXPECT_EQ(pane.dock_direction, frame_pane_info(c.place).dock_direction);
    }
}

TEST_F(Main_Frame, TogglesWithoutTheirPaneDoNothing)
{
    // Detaches two panes so that their names no longer resolve in the manager.
    for (Frame_Pane place : {Frame_Pane::VIDEO_LIST, Frame_Pane::VIDEO_DOWNLOAD})
        manager().DetachPane(manager().GetPane(wx(frame_pane_name(place))).window);
    const size_t panes = manager().GetAllPanes().GetCount();
    // Toggling a pane the manager no longer has must neither add a pane nor bring the old one
    // back.
    frame->toggle_video_list_pane();
    frame->toggle_download_pane();
    EXPECT_EQ(manager().GetAllPanes().GetCount(), panes);
    for (Frame_Pane place : {Frame_Pane::VIDEO_LIST, Frame_Pane::VIDEO_DOWNLOAD})
        EXPECT_FALSE(manager().GetPane(wx(frame_pane_name(place))).IsOk());
}

TEST_F(Main_Frame, CloseStopsDownloadsThenPlayersAndIsNeverVetoed)
{
    std::vector<std::string> calls;
    // Recorders in place of the real targets check the order of shut-down: downloads first, then
    // players.
    frame->pane_targets().shut_down_downloads = [&] { calls.push_back("downloads"); };
    frame->pane_targets().stop_players = [&] { calls.push_back("players"); };
    choose(ID_EXIT);
    EXPECT_EQ(calls, (std::vector<std::string>{"downloads", "players"}));
    // The frame is then really destroyed, so the close was not vetoed.
    EXPECT_TRUE(pump_until([&] { return !frame; }));
}

TEST_F(Main_Frame, CloseBoxRunsTheSameHandler)
{
    int stops = 0;
    frame->pane_targets().stop_players = [&] { ++stops; };
    // Close(true) raises the same close event as the close box and must reach the same handler,
    // which stops players exactly once.
    frame->Close(true);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(pump_until([&] { return !frame; }));
}

TEST_F(Main_Frame, CloseWithoutPanesStillCloses)
{
    // As when neither the download pane nor the centre pane was made:
    // nothing to shut down or stop, and the frame goes all the same.
    frame->pane_targets() = Pane_Targets();
    choose(ID_EXIT);
    EXPECT_TRUE(pump_until([&] { return !frame; }));
}

namespace {

std::string project_icon()
{
    // The real icon that ships with the sources, found through a source directory path fixed at
    // build time.
    return std::string(CORVID_SOURCE_DIR) + "/icon/corvid-logo.ico";
}

} // namespace

TEST(Frame_Icon, ImageTypeByExtension)
{
    struct Case {
        const char* path;
        wxBitmapType type;
    } cases[] = {
        {"a/corvid-logo.ico", wxBITMAP_TYPE_ICO}, {"A.ICO", wxBITMAP_TYPE_ICO},
        {"x.png", wxBITMAP_TYPE_PNG},             {"x.PnG", wxBITMAP_TYPE_PNG},
        {"x.bmp", wxBITMAP_TYPE_BMP},             {"x.jpg", wxBITMAP_TYPE_BMP},
        {"ico", wxBITMAP_TYPE_BMP},               {"", wxBITMAP_TYPE_BMP},
    };
    // Extensions match without regard to case: .ico and .png pick their types, and anything else,
    // including .jpg, a bare "ico" and the empty path, falls back to BMP.
    for (const Case& c : cases)
        EXPECT_EQ(icon_image_type(c.path), c.type) << c.path;
}

TEST(Frame_Icon, Lookup)
{
    Temp_Dir program_dir, install_dir;
    ASSERT_EQ(mkdir((program_dir / "icon").c_str(), 0777), 0);
    ASSERT_TRUE(write_file(program_dir / "icon/corvid-logo.ico", read_file(project_icon())));
    // Makes the program seem to live in program_dir, so the program-relative lookup finds the
    // copied icon.
    set_application_path(program_dir / "corvid");

    // An installation directory is used even when it holds no icon.
    EXPECT_EQ(frame_icon_path(install_dir.path()), install_dir / "icon/corvid-logo.ico");
    EXPECT_FALSE(load_frame_icon(frame_icon_path(install_dir.path())).IsOk());

    // With an empty installation directory, the lookup falls back to icon/ next to the program.
    EXPECT_EQ(frame_icon_path(""), program_dir / "icon/corvid-logo.ico");
    wxIcon icon = load_frame_icon(frame_icon_path(""));
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 48);

    // From program_dir/sub the relative icon does not exist, so the path comes back empty instead
    // of naming a missing file.
    set_application_path(program_dir / "sub/corvid");
    EXPECT_EQ(frame_icon_path(""), "");
    set_application_path("");
}

TEST(Frame_Icon, UnreadableFilesGiveNoIconAndNoMessage)
{
    Temp_Dir dir;
    ASSERT_TRUE(write_file(dir / "broken.ico", "not an icon at all"));
    // An upper-case extension still loads, so the type choice ignores case all the way through.
    ASSERT_TRUE(write_file(dir / "upper.ICO", read_file(project_icon())));
    EXPECT_FALSE(load_frame_icon(dir / "broken.ico").IsOk());
    EXPECT_FALSE(load_frame_icon(dir / "missing.png").IsOk());
    EXPECT_FALSE(load_frame_icon("").IsOk());
    EXPECT_TRUE(load_frame_icon(dir / "upper.ICO").IsOk());
}

TEST(Frame_Icon, FrameCarriesTheIconFoundNextToTheProgram)
{
    Temp_Dir program_dir;
    ASSERT_EQ(mkdir((program_dir / "icon").c_str(), 0777), 0);
    ASSERT_TRUE(write_file(program_dir / "icon/corvid-logo.ico", read_file(project_icon())));
    set_application_path(program_dir / "corvid");

    wxWeakRef<Corvid_Frame> with_icon = new Corvid_Frame(wx("Corvid"));
    EXPECT_GT(with_icon->GetIcons().GetIconCount(), 0u);
    with_icon->Destroy();

    // With an installation directory that has no icon, the one next to the
    // program is not used.
    std::string empty_install = program_dir / "empty";
    // install_directory is a global C string pointing into empty_install, which outlives the frame
    // built below; it is reset to empty before the test ends.
    install_directory = empty_install.c_str();
    wxWeakRef<Corvid_Frame> without_icon = new Corvid_Frame(wx("Corvid"));
    EXPECT_EQ(without_icon->GetIcons().GetIconCount(), 0u);
    without_icon->Destroy();
    install_directory = "";
    set_application_path("");
    // Both frames are only queued for destruction, and waiting here keeps them from outliving the
    // test.
    pump_until([&] { return !with_icon && !without_icon; });
}

TEST_F(Main_Frame, MediatorsForwardOnlyToPresentPanes)
{
    Video_Entry video;
    video.title = "t";
    // No pane: every mediator does nothing.
    frame->pane_targets() = Pane_Targets();
    frame->search_videos("q", 1, 0);
    frame->search_author("a", 1);
    frame->show_results("r", {video}, 1, 2);
    frame->play_video(video);
    frame->add_bookmark(video);
    frame->download_video("u", "t");

    std::vector<std::string> calls;
    Pane_Targets& targets = frame->pane_targets();
    targets.search_videos = [&](const std::string& q, int start, int order) {
        calls.push_back("search " + q + " " + std::to_string(start) + " " + std::to_string(order));
    };
    targets.search_author = [&](const std::string& a, int start) {
        calls.push_back("author " + a + " " + std::to_string(start));
    };
    targets.show_results = [&](const std::string& r, const std::vector<Video_Entry>& results,
                               int page, int total) {
        calls.push_back("results " + r + " " + results.at(0).title + " " + std::to_string(page) +
                        " " + std::to_string(total));
    };
    targets.play_video = [&](const Video_Entry& v) { calls.push_back("play " + v.title); };
    targets.add_bookmark = [&](const Video_Entry& v) { calls.push_back("bookmark " + v.title); };
    targets.download_video = [&](const std::string& u, const std::string& t) {
        calls.push_back("download " + u + " " + t);
    };
    // A start of 51 and an order of 2 check that both numbers pass through unchanged.
    frame->search_videos("q", 51, 2);
    frame->search_author("a", 1);
    frame->show_results("r", {video}, 1, 2);
    frame->play_video(video);
    frame->add_bookmark(video);
    frame->download_video("u", "t");
    // One entry per call, in call order, shows that each mediator forwards exactly once with its
    // arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"search q 51 2", "author a 1", "results r t 1 2",
                                               "play t", "bookmark t", "download u t"}));
}
