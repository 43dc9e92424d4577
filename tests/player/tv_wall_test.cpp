// The wall with real players on local files, inside its centre pane so the
// video list and the control bar are kept in step with it.

#include "client/client_settings.h"
#include "core/os/paths.h"
#include "player/main_ui_panel.h"
#include "player/toolkit_layout.h"
#include "player/video_controller_link.h"
#include "player/video_controller_view.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "tests/support/flash_player_fixture.h"
#include "tests/player/tv_wall_fixture.h"
#include "tests/support/gui_test.h"
#include "tests/support/refusing_port.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

class Tv_Wall : public Centre_Pane_Fixture {};

TEST_F(Tv_Wall, StartsEmptyInSingleMode)
{
    EXPECT_FALSE(wall()->is_multi_mode());
    EXPECT_EQ(wall()->get_selected(), -1);
    EXPECT_EQ(wall()->get_columns(), wall_columns(wall()->GetClientSize().x));
    wall()->close_current();
    wall()->select_next();
    wall()->bookmark_current();
    wall()->download_current();
    EXPECT_TRUE(bookmarked.empty());
    EXPECT_TRUE(downloaded.empty());
    expect_in_step();
}

TEST_F(Tv_Wall, SingleModePlayReplacesTheCurrentVideo)
{
    play_all({"first.flv", "second.flv"});
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(wall()->get_entries()[0].title, "second.flv");
    EXPECT_EQ(wall()->get_selected(), 0);
    expect_in_step();
}

// A video already on the wall never gets a second player: its play, like
// a choice in the list, selects its player, which goes on playing, resumes
// from its pause or plays again after its end.
TEST_F(Tv_Wall, ChoosingOrPlayingAgainKeepsResumesOrRestartsACell)
{
    struct Way {
        const char* name;
        std::function<void(int)> bring_forward;
    };
    const Way ways[] = {
        {"chosen in the list", [&](int index) { choose(index); }},
        {"played again",
         [&](int index) { pane->play_video(wall()->get_entries().at(static_cast<size_t>(index))); }},
    };
    wall()->set_multi_mode(true);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        while (count() > 0)
            wall()->close_current();
        play_all({"playing.flv", "paused.flv"});
        pane->play_video(local_video("ends.flv", "ends.flv", 3));
        play_all({"last.flv"});
        ASSERT_EQ(count(), 4);
        for (int i : {0, 1, 3})
            ASSERT_TRUE(wait_until_playing(i)) << i;
        ASSERT_TRUE(pump_until([&] {
            return player(2)->get_phase() == Player_Phase::stopped
                && screen_shows(player(2)) == Screen_Shows::white_area;
        })) << "the three-second video ended";
        player(1)->pause();
        const int playing_at = player(0)->get_play_time();
        const int paused_at = player(1)->get_play_time();

        way.bring_forward(2);
        EXPECT_EQ(wall()->get_selected(), 2);
        EXPECT_EQ(screen_shows(player(2)), Screen_Shows::loading) << "it starts again";
        EXPECT_TRUE(pump_until([&] { return screen_shows(player(2)) == Screen_Shows::picture; }));

        way.bring_forward(1);
        EXPECT_EQ(wall()->get_selected(), 1);
        EXPECT_GE(player(1)->get_play_time(), paused_at) << "it goes on from its pause";
        EXPECT_EQ(screen_shows(player(1)), Screen_Shows::picture);
        EXPECT_EQ(wall()->get_player_state(1), PLAYER_PLAYING);

        way.bring_forward(0);
        EXPECT_EQ(wall()->get_selected(), 0);
        EXPECT_GE(player(0)->get_play_time(), playing_at) << "it plays on";
        EXPECT_EQ(screen_shows(player(0)), Screen_Shows::picture);
        EXPECT_EQ(wall()->get_player_state(0), PLAYER_PLAYING);

        // Once more while it is selected and plays: nothing starts over.
        way.bring_forward(0);
        EXPECT_EQ(wall()->get_selected(), 0);
        EXPECT_GE(player(0)->get_play_time(), playing_at);
        EXPECT_EQ(screen_shows(player(0)), Screen_Shows::picture);
        EXPECT_EQ(count(), 4);
        expect_in_step();
    }
}

TEST_F(Tv_Wall, ClosingSelectsTheNeighbour)
{
    wall()->set_multi_mode(true);
    play_all({"a.flv", "b.flv", "c.flv"});
    ASSERT_EQ(wall()->get_selected(), 2);

    // The last of three: the new last one.
    wall()->close_current();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(wall()->get_selected(), 1);
    EXPECT_EQ(wall()->get_entries()[1].title, "b.flv");
    expect_in_step();

    // A middle one: the next moves into its cell and is selected.
    play_all({"d.flv"});
    wall()->switch_to(1);
    wall()->close_current();
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(wall()->get_entries()[1].title, "d.flv");
    EXPECT_EQ(wall()->get_selected(), 1);
    EXPECT_EQ(player(1)->GetPosition(), to_wx(wall_cell_position(1, wall()->get_columns())));
    expect_in_step();

    wall()->close_current();
    wall()->close_current();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(combo()->GetCount(), 0u);
    EXPECT_EQ(bar()->attached_player(), nullptr);
    wall()->close_current(); // nothing left: nothing happens
    expect_in_step();
}

TEST_F(Tv_Wall, ModeSwitchesPauseAndResume)
{
    wall()->set_multi_mode(true);
    play_all({"one.flv", "two.flv", "three.flv"});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(wait_until_playing(i)) << i;
    wall()->switch_to(1);

    wall()->set_multi_mode(false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wall()->get_player_state(i), i == 1 ? PLAYER_PLAYING : PLAYER_PAUSED);
        EXPECT_EQ(player(i)->IsShown(), i == 1);
    }

    wall()->set_multi_mode(true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wall()->get_player_state(i), PLAYER_PLAYING);
        EXPECT_TRUE(player(i)->IsShown());
        EXPECT_EQ(player(i)->GetPosition(), to_wx(wall_cell_position(i, wall()->get_columns())));
        EXPECT_EQ(player(i)->GetSize(), wxSize(WALL_CELL_WIDTH, WALL_CELL_HEIGHT));
    }

    // In single mode, stepping pauses and hides the player left behind.
    wall()->set_multi_mode(false);
    wall()->select_next();
    EXPECT_EQ(wall()->get_selected(), 2);
    EXPECT_EQ(wall()->get_player_state(1), PLAYER_PAUSED);
    EXPECT_FALSE(player(1)->IsShown());
    EXPECT_EQ(wall()->get_player_state(2), PLAYER_PLAYING);
    EXPECT_TRUE(player(2)->IsShown());
    expect_in_step();
}

// In single mode only the selected player is seen, whatever the order of
// the steps that led there.
TEST_F(Tv_Wall, SingleModeShowsOnlyTheSelectedPlayer)
{
    auto expect_only_the_selected_shown = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_GE(wall()->get_selected(), 0);
        for (int i = 0; i < count(); ++i)
            EXPECT_EQ(player(i)->IsShown(), i == wall()->get_selected()) << i;
    };
    wall()->set_multi_mode(true);
    play_all({"seen_a.flv", "seen_b.flv", "seen_c.flv", "seen_d.flv"});
    wall()->set_multi_mode(false);
    expect_only_the_selected_shown("back in single mode");
    // The new play closes the selected one first, and that close selects
    // the player that takes its place before the new player arrives.
    wall()->switch_to(1);
    pane->play_video(local_video("seen_e.flv", "seen_e.flv"));
    ASSERT_EQ(count(), 4);
    expect_only_the_selected_shown("a new play");
    key(WXK_HOME);
    expect_only_the_selected_shown("a key");
    click(wall(), WALL_PITCH_X + 2, 2);
    expect_only_the_selected_shown("a click");
    wall()->close_current();
    expect_only_the_selected_shown("a close");
    pane->play_video(wall()->get_entries().back());
    EXPECT_EQ(wall()->get_selected(), count() - 1);
    expect_only_the_selected_shown("a video on the wall played again");
}

TEST_F(Tv_Wall, SizeModesInSingleMode)
{
    play_all({"sized.flv"});
    ASSERT_TRUE(pump_until([&] {
        int width = 0, height = 0;
        player(0)->get_video_size(&width, &height);
        return width == 64 && height == 48;
    }));
    struct Case {
        int mode;
        wxSize size;
    } cases[] = {{0, {32, 24}}, {2, {128, 96}}, {3, {64, 48}}, {1, {64, 48}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        wall()->set_size_mode(c.mode);
        EXPECT_EQ(player(0)->GetSize(), c.size);
        EXPECT_EQ(player(0)->GetPosition(),
                  to_wx(centred_position(to_layout(c.size), to_layout(wall()->GetClientSize()))));
    }
    // Size modes do nothing in multi mode.
    wall()->set_multi_mode(true);
    wall()->set_size_mode(2);
    EXPECT_EQ(player(0)->GetSize(), wxSize(WALL_CELL_WIDTH, WALL_CELL_HEIGHT));
}

TEST_F(Tv_Wall, KeysAndClicksSelect)
{
    wall()->set_multi_mode(true);
    play_all({"k1.flv", "k2.flv", "k3.flv"});
    ASSERT_GE(wall()->get_columns(), 3);
    struct Step {
        int key;
        int selected;
    } steps[] = {{WXK_RIGHT, 2}, {WXK_HOME, 0}, {WXK_LEFT, 0}, {WXK_RIGHT, 1},
                 {WXK_DOWN, 1},  {WXK_UP, 1},   {WXK_END, 2},  {'X', 2}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(wall()->get_selected(), s.selected) << "key " << s.key;
    }
    click(wall(), WALL_PITCH_X + 2, 2); // on the second cell's frame
    EXPECT_EQ(wall()->get_selected(), 1);
    click(wall(), 5, WALL_PITCH_Y + 5); // below the only row
    EXPECT_EQ(wall()->get_selected(), 1);
    // The second of two quick clicks, after a key moved the selection.
    key(WXK_END);
    send_mouse_event(wall(), wxEVT_LEFT_DCLICK, WALL_PITCH_X + 2, 2);
    EXPECT_EQ(wall()->get_selected(), 1);
    expect_in_step();
}

TEST_F(Tv_Wall, ControlBarStepsAndHandsOverTheSelectedVideo)
{
    wall()->set_multi_mode(true);
    play_all({"s1.flv", "s2.flv"});
    auto click_bar = [&](int x, int y) { click(bar(), x, y); };
    click_bar(16, 8); // previous
    EXPECT_EQ(wall()->get_selected(), 0);
    click_bar(16, 8);
    EXPECT_EQ(wall()->get_selected(), 0);
    click_bar(64, 8); // next
    EXPECT_EQ(wall()->get_selected(), 1);
    click_bar(64, 8);
    EXPECT_EQ(wall()->get_selected(), 1);
    expect_in_step();

    const int width = bar()->GetClientSize().x;
    click_bar(width - 24, 54); // bookmark
    click_bar(width - 48, 54); // download
    ASSERT_EQ(bookmarked.size(), 1u);
    EXPECT_EQ(bookmarked[0].title, "s2.flv");
    EXPECT_EQ(downloaded, std::vector<std::string>{local_video("s2.flv").video_url + "|s2.flv"});

    click_bar(16, 54); // close
    EXPECT_EQ(count(), 1);
    expect_in_step();
}

// Two quick clicks reach the bar as a press and a double click: each acts.
TEST_F(Tv_Wall, QuickClicksOnTheBarEachAct)
{
    wall()->set_multi_mode(true);
    play_all({"q1.flv", "q2.flv", "q3.flv", "q4.flv", "q5.flv"});
    ASSERT_EQ(wall()->get_selected(), 4);
    send_quick_clicks(bar(), 16, 8); // previous
    EXPECT_EQ(wall()->get_selected(), 2);
    send_quick_clicks(bar(), 64, 8); // next
    EXPECT_EQ(wall()->get_selected(), 4);

    // Pause, and on again, with the state read after each click: after both,
    // it would be the same had neither acted.
    ASSERT_TRUE(wait_until_playing(4));
    ASSERT_EQ(wall()->get_player_state(4), PLAYER_PLAYING);
    send_mouse_event(bar(), wxEVT_LEFT_DOWN, 32, 8);
    EXPECT_EQ(wall()->get_player_state(4), PLAYER_PAUSED);
    send_mouse_event(bar(), wxEVT_LEFT_DCLICK, 32, 8);
    EXPECT_EQ(wall()->get_player_state(4), PLAYER_PLAYING);

    // Six quick clicks on close: five close the wall's players, the sixth
    // finds none.
    for (int pair = 0; pair < 3; ++pair)
        send_quick_clicks(bar(), 16, 54);
    EXPECT_EQ(count(), 0);
    expect_in_step();
}

TEST_F(Tv_Wall, ControlBarShowsThePlayingVideo)
{
    play_all({"shown.flv"});
    EXPECT_EQ(bar()->shown().title, "shown.flv");
    // The update pass brings the time and the full bar of a local file;
    // the player's report brings the pause icon.
    EXPECT_TRUE(pump_until([&] {
        const Video_Controller_View& shown = bar()->shown();
        return shown.play_seconds >= 1 && shown.duration == 20 && shown.download_percent == 100 &&
               shown.show_pause;
    })) << bar()->shown().play_seconds << " s of " << bar()->shown().duration;

    click(bar(), 32, 8); // pause
    EXPECT_TRUE(pump_until([&] { return !bar()->shown().show_pause; }));
    EXPECT_EQ(wall()->get_player_state(0), PLAYER_PAUSED);
    // Paused, the bar shows the time at which it paused, not 00:00.
    const int paused_seconds = player(0)->get_play_time() / 1000;
    EXPECT_GE(paused_seconds, 1);
    EXPECT_TRUE(pump_until([&] { return bar()->shown().play_seconds == paused_seconds; }))
        << bar()->shown().play_seconds << " s shown, paused at " << paused_seconds;
    EXPECT_EQ(bar()->shown().duration, 20);
    EXPECT_EQ(bar()->shown().play_percent, play_percent_of(paused_seconds, 20));
    click(bar(), 32, 8); // and on again
    EXPECT_TRUE(pump_until([&] { return bar()->shown().show_pause; }));
}

TEST_F(Tv_Wall, ControlBarShowsEachSelectedPlayerAsItIs)
{
    wall()->set_multi_mode(true);
    play_all({"stopped.flv", "running.flv"});
    ASSERT_TRUE(wait_until_playing(0));
    ASSERT_TRUE(wait_until_playing(1));
    ASSERT_TRUE(pump_until([&] { return player(1)->get_play_time() >= 1000; }));
    player(0)->stop(); // as a player whose stream has ended

    // At once, with nothing of the other player left over.
    click(wall(), 2, 2);
    ASSERT_EQ(wall()->get_selected(), 0);
    EXPECT_EQ(bar()->shown().title, "stopped.flv");
    EXPECT_FALSE(bar()->shown().show_pause);
    EXPECT_EQ(format_play_time(bar()->shown().play_seconds, bar()->shown().duration),
              "00:00/00:00");
    EXPECT_EQ(bar()->shown().download_percent, 0);

    click(wall(), WALL_PITCH_X + 2, 2);
    ASSERT_EQ(wall()->get_selected(), 1);
    const int seconds = player(1)->get_play_time() / 1000;
    EXPECT_EQ(bar()->shown().title, "running.flv");
    EXPECT_TRUE(bar()->shown().show_pause);
    EXPECT_GE(bar()->shown().play_seconds, 1);
    EXPECT_LE(bar()->shown().play_seconds, seconds);
    EXPECT_EQ(bar()->shown().duration, 20);
    EXPECT_EQ(bar()->shown().download_percent, 100);

    // Closing it shows the one selected next, as it is.
    wall()->close_current();
    EXPECT_EQ(bar()->shown().title, "stopped.flv");
    EXPECT_FALSE(bar()->shown().show_pause);
    EXPECT_EQ(bar()->shown().play_seconds, 0);
    // Closing the last one leaves an empty bar.
    wall()->close_current();
    EXPECT_EQ(bar()->shown().title, "");
    EXPECT_EQ(bar()->shown().download_percent, 0);
}

TEST_F(Tv_Wall, FailedPlayLeavesTheBarShowingTheFailedVideo)
{
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        wall()->set_multi_mode(multi);
        play_all({multi ? "good_multi.flv" : "good_single.flv"});
        ASSERT_TRUE(wait_until_playing(count() - 1));
        ASSERT_TRUE(pump_until([&] { return bar()->shown().show_pause; }));

        Video_Entry missing;
        missing.title = multi ? "missing multi" : "missing single";
        missing.video_url = "file:///nonexistent/" + missing.title + ".flv";
        pane->play_video(missing);
        wx_Flash_Player* failed = player(count() - 1);
        ASSERT_TRUE(pump_until([&] { return failed->get_phase() == Player_Phase::stopped; }));
        ASSERT_TRUE(pump_until([&] { return !bar()->shown().show_pause; }));
        pump_events();
        EXPECT_EQ(bar()->attached_player(), failed);
        EXPECT_EQ(bar()->shown().title, missing.title);
        EXPECT_EQ(format_play_time(bar()->shown().play_seconds, bar()->shown().duration),
                  "00:00/00:00");
        EXPECT_EQ(bar()->shown().download_percent, 0);
        // Its screen says why nothing plays, in the middle of its place.
        EXPECT_TRUE(screen_says_cannot_play(failed));
        const wxImage painted = screen_as_painted(failed);
        ASSERT_TRUE(painted.IsOk()) << "the screen is shown";
        const int x = painted.GetWidth() / 2;
        const int y = painted.GetHeight() / 4;
        EXPECT_EQ(wxColour(painted.GetRed(x, y), painted.GetGreen(x, y), painted.GetBlue(x, y)),
                  *wxWHITE) << painted.GetWidth() << "x" << painted.GetHeight();
        expect_in_step();
    }
}

TEST_F(Tv_Wall, SelectionRedrawsTheFramesOnlyAroundThePlayers)
{
    wall()->set_multi_mode(true);
    play_all({"f0.flv", "f1.flv", "f2.flv"});
    ASSERT_GE(wall()->get_columns(), 3);
    const wxSize size = wall()->GetClientSize();
    const wxColour untouched(0, 0, 255);
    auto render = [&] {
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(untouched));
        dc.Clear();
        wall()->draw_region(dc, 0, 0, size.x - 1, size.y - 1);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    auto colour_at = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const wxColour highlight(240, 228, 112);
    for (int selected : {0, 2}) {
        SCOPED_TRACE(selected);
        wall()->select(selected);
        const wxImage image = render();
        for (int cell = 0; cell < 3; ++cell) {
            const int left = cell * WALL_PITCH_X;
            const wxColour frame = cell == selected ? highlight : *wxBLACK;
            EXPECT_EQ(colour_at(image, left + 2, 2), frame) << cell;
            EXPECT_EQ(colour_at(image, left + 2, 60), frame) << cell;
            EXPECT_EQ(colour_at(image, left + 167, 127), frame) << cell;
            // The player's own place is left to the player.
            EXPECT_EQ(colour_at(image, left + 80, 60), untouched) << cell;
            EXPECT_EQ(colour_at(image, left + 5, 5), untouched) << cell;
            EXPECT_EQ(colour_at(image, left + 164, 124), untouched) << cell;
        }
    }
}

TEST_F(Tv_Wall, SingleModeKeepsThePlayerCentredAsTheWallResizes)
{
    play_all({"centred.flv"});
    ASSERT_TRUE(pump_until([&] { return player(0)->GetSize() == wxSize(64, 48); }));
    wall()->set_size_mode(2);
    const wxSize frame_sizes[] = {{600, 500}, {1100, 900}, {900, 700}};
    for (const wxSize& frame_size : frame_sizes) {
        SCOPED_TRACE(frame_size.x);
        frame->SetSize(frame_size);
        EXPECT_TRUE(pump_until([&] {
            return player(0)->GetPosition()
                == to_wx(centred_position(to_layout(player(0)->GetSize()),
                                          to_layout(wall()->GetClientSize())));
        })) << player(0)->GetPosition().x << "," << player(0)->GetPosition().y << " in "
            << wall()->GetClientSize().x << "x" << wall()->GetClientSize().y;
        EXPECT_EQ(player(0)->GetSize(), wxSize(128, 96)) << "the size mode holds";
        EXPECT_EQ(screen_as_painted(player(0)).GetSize(), wxSize(128, 96))
            << "its screen fills it";
    }
}

// What a user did to freeze a player for good: four videos as the service
// sends them started on the wall a tenth of a second apart, single mode a
// second later, then each player that single mode paused chosen in turn.
// Each one plays on and shows its pictures at its single-mode size; so does
// one paused and given another size mode, which its resume puts back to
// normal.
TEST_F(Tv_Wall, PlayersPausedBySingleModePlayOnAtTheirSize)
{
    const auto pump_for = [](std::chrono::milliseconds time) {
        pump_until([] { return false; }, time);
    };
    // A resumed player moves within a second on a quiet machine; this
    // leaves room for a busy one and the sanitizers.
    const std::chrono::milliseconds liveness_bound(3000);
    const auto expect_playing_at = [&](int index, wxSize size) {
        SCOPED_TRACE(testing::Message() << "player " << index);
        const int time = player(index)->get_play_time();
        EXPECT_TRUE(pump_until([&] { return player(index)->get_play_time() > time; }, liveness_bound))
            << "its time stands at " << time << " ms";
        EXPECT_TRUE(pump_until([&] { return picture_shown(player(index)) == size; }, liveness_bound))
            << "it shows " << picture_shown(player(index)).x << " x " << picture_shown(player(index)).y;
    };

    wall()->set_multi_mode(true);
    for (const char* name : {"wall_a.flv", "wall_b.flv", "wall_c.flv", "wall_d.flv"}) {
        pane->play_video(service_like_video(name, name));
        pump_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(count(), 4);
    pump_for(std::chrono::milliseconds(1000));
    wall()->set_multi_mode(false);
    pump_for(std::chrono::milliseconds(300));
    for (int chosen : {0, 1, 2}) {
        choose(chosen);
        expect_playing_at(chosen, wxSize(320, 240));
    }

    player(2)->pause();
    pump_events();
    wall()->set_size_mode(0);
    EXPECT_EQ(player(2)->GetSize(), wxSize(160, 120));
    pump_for(std::chrono::milliseconds(500));
    player(2)->resume();
    expect_playing_at(2, wxSize(320, 240));
    EXPECT_EQ(player(2)->GetSize(), wxSize(320, 240));
    expect_in_step();
}

// Open URL plays a video's watch page, the result list its player address:
// either way it is one video, so it has one player and one item.
TEST_F(Tv_Wall, OneVideoHasOnePlayerWhateverItsAddress)
{
    Stand_In_Service service;
    ASSERT_TRUE(service.start());
    Client_Settings settings;
    settings.WEB_HOST = service.host();
    set_client_settings(settings);
    const std::string id = service.video_ids_with_sound("mp3").front();
    const std::string other_id = service.video_ids_with_sound("pcm").front();
    wall()->set_multi_mode(true);

    Video_Entry typed;
    typed.video_url = "http://" + service.host() + "/watch?v=" + id;
    pane->play_video(typed);
    Video_Entry other;
    other.video_url = "http://" + service.host() + "/v/" + other_id + "?version=3&f=videos";
    pane->play_video(other);
    Video_Entry listed;
    listed.video_url = "http://" + service.host() + "/v/" + id + "?version=3&f=videos";
    listed.title = "Listed";
    pane->play_video(listed);

    EXPECT_EQ(count(), 2);
    EXPECT_EQ(combo()->GetCount(), 2u);
    EXPECT_EQ(wall()->get_selected(), 0) << "the video's player comes forward";
    expect_in_step();
    while (count() > 0)
        wall()->close_current();
    set_client_settings(Client_Settings());
}

// A video whose play failed, its address naming a service that was down,
// plays in that same player when it is played again from a live address:
// selected or not, the player and its list item take the new address.
TEST_F(Tv_Wall, AFailedVideoPlayedAgainPlaysFromTheNewAddressInItsPlayer)
{
    Stand_In_Service service;
    ASSERT_TRUE(service.start());
    Refusing_Port down;
    ASSERT_FALSE(down.host().empty());
    Client_Settings settings;
    settings.WEB_HOST = service.host();
    set_client_settings(settings);
    // Where the stream's cache file goes.
    Temp_Dir config;
    const std::string previous_config = config_directory;
    set_config_directory(config.path());
    const std::string id = service.video_ids_with_sound("mp3").front();
    Video_Entry bookmarked;
    bookmarked.title = "Bookmarked";
    bookmarked.video_url = "http://" + down.host() + "/v/" + id + "?version=3&f=videos";
    Video_Entry listed;
    listed.title = "Listed";
    listed.video_url = "http://" + service.host() + "/v/" + id + "?version=3&f=videos";

    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "another selected" : "selected");
        while (count() > 0)
            wall()->close_current();
        wall()->set_multi_mode(multi);
        pane->play_video(bookmarked);
        wx_Flash_Player* failed = player(0);
        ASSERT_TRUE(pump_until([&] { return screen_says_cannot_play(failed); }));
        if (multi)
            play_all({"other.flv"});

        pane->play_video(listed);
        EXPECT_EQ(count(), multi ? 2 : 1);
        EXPECT_EQ(player(0), failed);
        EXPECT_EQ(wall()->get_selected(), 0);
        EXPECT_TRUE(pump_until([&] { return screen_shows(failed) == Screen_Shows::picture; }))
            << "it shows " << static_cast<int>(screen_shows(failed));
        EXPECT_EQ(wall()->get_player_state(0), PLAYER_PLAYING);
        EXPECT_EQ(wall()->get_entries()[0].video_url, listed.video_url);
        EXPECT_EQ(combo()->GetString(0).utf8_string(), "Listed");
        EXPECT_EQ(combo()->GetValue().utf8_string(), "Listed");
        EXPECT_EQ(bar()->shown().title, "Listed");
        expect_in_step();
    }
    while (count() > 0)
        wall()->close_current();
    set_client_settings(Client_Settings());
    set_config_directory(previous_config);
}

// A stop puts a player back to normal size: the white area its play left
// grows with it, instead of standing small inside a larger outline.
TEST_F(Tv_Wall, APlayEndedInHalfSizeLeavesAWhiteAreaThatFillsThePlayer)
{
    pane->play_video(local_video("ended_half.flv", "ended_half.flv", 4));
    ASSERT_TRUE(wait_until_playing(0));
    ASSERT_TRUE(pump_until([&] { return player(0)->GetSize() == wxSize(64, 48); }));
    // Half size again while waiting: the report of the play's start, still
    // on its way on a busy machine, puts the player back to normal size.
    ASSERT_TRUE(pump_until([&] {
        wall()->set_size_mode(0);
        return picture_shown(player(0)) == wxSize(32, 24);
    }));
    ASSERT_TRUE(pump_until([&] { return screen_shows(player(0)) == Screen_Shows::white_area; }))
        << "the play did not end";
    ASSERT_TRUE(pump_until([&] { return player(0)->GetSize() == wxSize(64, 48); }))
        << "the stop did not put the player back to normal size";
    EXPECT_TRUE(screen_is_blank(player(0)));
    const wxImage painted = screen_as_painted(player(0));
    ASSERT_TRUE(painted.IsOk());
    EXPECT_EQ(painted.GetSize(), wxSize(64, 48));
    // Inside the outline, white to the edges.
    for (const wxPoint& at : {wxPoint(1, 1), wxPoint(62, 46), wxPoint(32, 2), wxPoint(2, 24)})
        EXPECT_EQ(wxColour(painted.GetRed(at.x, at.y), painted.GetGreen(at.x, at.y),
                           painted.GetBlue(at.x, at.y)),
                  *wxWHITE)
            << at.x << "," << at.y;
}
