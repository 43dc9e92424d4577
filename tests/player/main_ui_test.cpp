// The centre pane: its video list, the title dialog of a bookmark, the
// hand-over of downloads, and the close of the whole pane.

#include "player/main_ui_panel.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "tests/player/tv_wall_fixture.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/gui_test.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <random>
#include <wx/combobox.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

namespace {

class Main_Ui : public Centre_Pane_Fixture {};

Video_Entry video_at(const std::string& url, const std::string& title)
{
    Video_Entry video;
    video.video_url = url;
    video.title = title;
    return video;
}

size_t thread_count()
{
    size_t threads = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            threads += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return threads;
}

} // namespace

TEST(Main_Ui_Texts, ItemTextOfAVideo)
{
    struct Case {
        const char* url;
        const char* title;
        const char* text;
    } cases[] = {
        {"http://www.youtube.com/watch?v=abc", "A title", "A title"},
        {"file:////home/me/clip.flv", "", "/home/me/clip.flv"},
        {"http://www.youtube.com/watch?v=abc", "", "Untitled"},
        {"file:///", "", "Untitled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video_list_text(video_at(c.url, c.title)), c.text) << c.url;
}

TEST_F(Main_Ui, BookmarkAsksForATitleOnlyWhenThereIsNone)
{
    struct Case {
        const char* title;
        const char* typed;
        int answer;
        bool bookmarked;
        const char* bookmarked_title;
    } cases[] = {
        {"", "Named", wxID_OK, true, "Named"},
        {"", "", wxID_OK, true, ""},
        {"", "Named", wxID_CANCEL, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.answer);
        bookmarked.clear();
        std::string offered;
        wxTEST_DIALOG(pane->bookmark_video(video_at("http://host/watch?v=1", c.title)),
                      Type_Text(c.typed, &offered, c.answer));
        EXPECT_EQ(offered, "Untitled");
        ASSERT_EQ(bookmarked.size(), c.bookmarked ? 1u : 0u);
        if (c.bookmarked) {
            EXPECT_EQ(bookmarked[0].title, c.bookmarked_title);
            EXPECT_EQ(bookmarked[0].video_url, "http://host/watch?v=1");
        }
    }

    // A titled video goes without a dialog; one without an address not at all.
    bookmarked.clear();
    pane->bookmark_video(video_at("http://host/watch?v=2", "Titled"));
    pane->bookmark_video(video_at("", ""));
    ASSERT_EQ(bookmarked.size(), 1u);
    EXPECT_EQ(bookmarked[0].title, "Titled");
}

TEST_F(Main_Ui, TheTitleDialogCannotBeResized)
{
    // A window manager puts its resize handle under the buttons of a
    // dialog that can be resized.
    bool fixed = false;
    wxTEST_DIALOG(pane->bookmark_video(video_at("http://host/watch?v=1", "")), Note_Fixed_Size(&fixed));
    EXPECT_TRUE(fixed);
}

TEST_F(Main_Ui, DownloadHandsOverAddressAndTitle)
{
    pane->download_video(video_at("http://host/watch?v=1", ""));
    pane->download_video(video_at("http://host/watch?v=2", "Titled"));
    pane->download_video(video_at("", "No address"));
    EXPECT_EQ(downloaded, (std::vector<std::string>{"http://host/watch?v=1|Untitled",
                                                     "http://host/watch?v=2|Titled"}));
}

TEST_F(Main_Ui, EmptyAddressPlaysNothing)
{
    pane->play_video(video_at("", "Nothing"));
    EXPECT_EQ(combo()->GetCount(), 0u);
    expect_in_step();
}

TEST_F(Main_Ui, PlayListsTheVideo)
{
    wall()->set_multi_mode(true);
    const Video_Entry untitled = local_video("untitled.flv");
    pane->play_video(untitled);
    pane->play_video(local_video("titled.flv", "A title"));
    EXPECT_EQ(combo()->GetSelection(), 1);
    pane->play_video(untitled); // already open: listed once, and chosen
    ASSERT_EQ(combo()->GetCount(), 2u);
    EXPECT_EQ(combo()->GetString(0).utf8_string(), untitled.video_url.substr(8));
    EXPECT_EQ(combo()->GetString(1).utf8_string(), "A title");
    EXPECT_EQ(combo()->GetSelection(), 0);
    expect_in_step();
}

TEST_F(Main_Ui, ChoosingAnItemSwitchesTheWall)
{
    wall()->set_multi_mode(true);
    play_all({"c1.flv", "c2.flv", "c3.flv"});
    choose(0);
    EXPECT_EQ(wall()->get_selected(), 0);
    choose(2);
    EXPECT_EQ(wall()->get_selected(), 2);
    // An entry that names no player changes nothing.
    choose(wxNOT_FOUND);
    EXPECT_EQ(wall()->get_selected(), 2);
    combo()->SetSelection(2);
    expect_in_step();
}

TEST_F(Main_Ui, ClosingRemovesExactlyItsItem)
{
    wall()->set_multi_mode(true);
    for (const char* name : {"same1.flv", "same2.flv", "same3.flv"})
        pane->play_video(local_video(name, "Same title"));
    wall()->switch_to(1);
    wall()->close_current();
    ASSERT_EQ(combo()->GetCount(), 2u);
    const auto url_of = [&](unsigned item) {
        return static_cast<wx_Video_List_Client_Data*>(combo()->GetClientObject(item))->get_video_url();
    };
    EXPECT_EQ(url_of(0), local_video("same1.flv").video_url);
    EXPECT_EQ(url_of(1), local_video("same3.flv").video_url);
    expect_in_step();
}

TEST_F(Main_Ui, RandomSequencesKeepListWallAndBarInStep)
{
    std::mt19937 random(20261214);
    for (int step = 0; step < 40; ++step) {
        const int action = static_cast<int>(random() % 7);
        SCOPED_TRACE(testing::Message() << "step " << step << " action " << action);
        switch (action) {
        case 0:
        case 1: {
            const std::string name = "r" + std::to_string(random() % 6) + ".flv";
            pane->play_video(local_video(name, random() % 2 ? name : ""));
            break;
        }
        case 2:
            wall()->close_current();
            break;
        case 3:
            if (combo()->GetCount() > 0)
                choose(static_cast<int>(random() % combo()->GetCount()));
            break;
        case 4:
            random() % 2 ? wall()->select_next() : wall()->select_previous();
            break;
        case 5:
            wall()->set_multi_mode(random() % 2);
            break;
        case 6:
            key(random() % 2 ? WXK_END : WXK_HOME);
            break;
        }
        expect_in_step();
        if (HasFatalFailure())
            return;
        pump_events();
    }
}

TEST(Main_Ui_Close, NoPlayerThreadOutlivesThePane)
{
    // The toolkit's own threads start with the first window.
    {
        wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, wxS("warm-up"));
        new Main_UI_Panel(frame, Main_UI_Requests());
        frame->Show();
        pump_events();
        frame->Destroy();
        ASSERT_TRUE(pump_until([&] { return !frame; }));
    }
    // Both ways a pane ends: the frame's close stopping it first, and its
    // destruction alone.
    for (bool stop_first : {true, false}) {
        SCOPED_TRACE(stop_first);
        const size_t threads_before = thread_count();
        wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, wxS("close"), wxDefaultPosition,
                                               wxSize(900, 700));
        auto* pane = new Main_UI_Panel(frame, Main_UI_Requests());
        frame->Show();
        wx_TV_Wall* wall = pane->get_wall();
        wall->set_multi_mode(true);
        for (const char* name : {"x1.flv", "x2.flv", "x3.flv"})
            pane->play_video(local_video(name));
        ASSERT_EQ(wall->get_players().size(), 3u);
        for (wx_Flash_Player* player : wall->get_players())
            ASSERT_TRUE(pump_until([&] { return player->get_play_time() > 0; }));
        wall->set_multi_mode(false);

        if (stop_first) {
            EXPECT_EQ(pane->stop_all(), 1);
            EXPECT_TRUE(wall->get_players().empty());
            EXPECT_EQ(pane->get_controller()->attached_player(), nullptr);
            EXPECT_EQ(pane->stop_all(), 1);
        }
        frame->Destroy();
        ASSERT_TRUE(pump_until([&] { return !frame; }));
        EXPECT_TRUE(pump_until([&] { return thread_count() <= threads_before; }))
            << thread_count() << " threads, " << threads_before << " before";
    }
}
