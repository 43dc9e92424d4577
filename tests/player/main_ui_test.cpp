// The centre pane: its video list, the title dialog of a bookmark, the
// hand-over of downloads, and the close of the whole pane.

#include "player/main_ui_panel.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "tests/player/tv_wall_fixture.h"
#include "tests/support/flash_player_fixture.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/gui_test.h"

#include <algorithm>
#include <chrono>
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

    // The last one closed leaves no title behind in the box.
    wall()->close_current();
    wall()->close_current();
    EXPECT_EQ(combo()->GetCount(), 0u);
    EXPECT_EQ(combo()->GetValue(), wxString());
    expect_in_step();
}

// Random sequences of what a user does on the wall, each from its own fixed
// seed, from an empty wall: after every step the list, the wall and the bar
// tell the same story, and after each sequence the selected player, resumed,
// plays on (its time advances and it shows its pictures at its size) or
// plays to its end. Short and long videos, with the service's kind of
// sound among them. Eight shards run side by side.
class Main_Ui_Random : public Main_Ui, public testing::WithParamInterface<int> {
protected:
    static constexpr int sequences_per_shard = 40;
    static constexpr int steps_per_sequence = 12;

    Video_Entry random_video(std::mt19937& random)
    {
        const std::string number = std::to_string(random() % 3);
        switch (random() % 3) {
        case 0:
            return local_video("short" + number + ".flv", "short" + number, 2);
        case 1:
            return local_video("long" + number + ".flv", random() % 2 ? "long" + number : "");
        default:
            return service_like_video("cd" + number + ".flv", "cd" + number);
        }
    }

    void pump_for(std::chrono::milliseconds time)
    {
        pump_until([] { return false; }, time);
    }

    void random_step(std::mt19937& random)
    {
        switch (random() % 11) {
        case 0:
        case 1:
            pane->play_video(random_video(random));
            break;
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
        case 7:
            if (bar()->attached_player())
                click(bar(), 32, 8); // play / pause
            break;
        case 8:
            wall()->set_size_mode(static_cast<int>(random() % 4));
            break;
        case 9:
            frame->SetSize(wxSize(700 + static_cast<int>(random() % 400), 600));
            break;
        case 10:
            pump_for(std::chrono::milliseconds(random() % 500)); // the queues fill meanwhile
            break;
        }
    }

    // The selected player, resumed, moves on: its time advances and it shows
    // a picture at its size, or it has played to its end.
    void expect_selected_plays_on()
    {
        // A resumed player moves within a second on a quiet machine; this
        // leaves room for a busy one and the sanitizers.
        const std::chrono::milliseconds liveness_bound(3000);
        const int selected = wall()->get_selected();
        if (selected < 0 || selected >= count())
            return;
        wx_Flash_Player* selected_player = player(selected);
        selected_player->resume();
        const int time = std::max(selected_player->get_play_time(), 0);
        const auto ended = [&] { return selected_player->get_phase() == Player_Phase::stopped; };
        EXPECT_TRUE(pump_until([&] { return selected_player->get_play_time() > time || ended(); },
                               liveness_bound))
            << "its time stands at " << selected_player->get_play_time() << " ms";
        EXPECT_TRUE(pump_until(
            [&] { return picture_shown(selected_player) == selected_player->GetSize() || ended(); },
            liveness_bound))
            << "it shows " << picture_shown(selected_player).x << " x "
            << picture_shown(selected_player).y << " in " << selected_player->GetSize().x << " x "
            << selected_player->GetSize().y;
    }
};

TEST_P(Main_Ui_Random, SequencesKeepListWallAndBarInStepAndTheSelectedPlayerPlaysOn)
{
    for (int sequence = 0; sequence < sequences_per_shard; ++sequence) {
        const int seed = GetParam() * sequences_per_shard + sequence;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(static_cast<std::mt19937::result_type>(20261215 + seed));
        while (count() > 0)
            wall()->close_current();
        for (int step = 0; step < steps_per_sequence; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            random_step(random);
            expect_in_step();
            if (HasFailure())
                return;
            pump_events();
        }
        expect_selected_plays_on();
        expect_in_step();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Main_Ui_Random, testing::Range(0, 8));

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
        const int threads_before = thread_count();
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
