// The player panel with local files: a play from start to its natural end,
// the queries on the way, and pause, resume and toggle.

#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST_F(Flash_Player_Test, QueriesBeforeTheFirstPlay)
{
    Panel& panel = make_panel();
    int width = -1, height = -1;
    panel.player->get_video_size(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(panel.player->get_play_time(), -1);
    EXPECT_EQ(panel.player->get_duration(), 0);
    EXPECT_EQ(panel.player->get_received_bytes(), -1);
    EXPECT_EQ(panel.player->get_content_length(), -1);
    EXPECT_FALSE(panel.player->play(""));
}

TEST_F(Flash_Player_Test, LocalFilePlaysToItsEndThenStops)
{
    const std::string video = short_video();
    ASSERT_FALSE(video.empty());
    Panel& panel = make_panel();
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(panel.player->play(file_url(video)));
    ASSERT_TRUE(wait_for_state(panel, PLAYER_PLAYING));

    // While it plays: a local file has a duration and a clock, no cache.
    EXPECT_EQ(panel.player->get_duration(), 2);
    EXPECT_TRUE(pump_until([&] { return panel.player->get_play_time() > 0; }));
    EXPECT_EQ(panel.player->get_received_bytes(), -1);
    EXPECT_EQ(panel.player->get_content_length(), -1);
    int width = 0, height = 0;
    panel.player->get_video_size(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    // An empty address leaves the play alone.
    EXPECT_FALSE(panel.player->play(""));
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);

    ASSERT_TRUE(wait_for_state(panel, PLAYER_STOPPED, std::chrono::seconds(30)));
    const auto played = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
    // The whole stream was heard, which takes its 2 s of sound (less the
    // device's last buffers) on any machine: no cut-off at the end. A busy
    // machine only makes the play longer, by far less than the bound; a play
    // that hung after its end would not stop within it.
    EXPECT_GE(played.count(), 1700);
    EXPECT_LE(played.count(), 2000 + 6000);

    EXPECT_EQ(panel.player->get_play_time(), -1);
    EXPECT_EQ(panel.player->get_duration(), 0);
    EXPECT_EQ(panel.player->get_received_bytes(), -1);
    panel.player->get_video_size(&width, &height);
    EXPECT_EQ(width, 320); // the last stream's size stays
    EXPECT_EQ(height, 240);

    // After the end, resume starts the same address from its beginning.
    panel.player->resume();
    EXPECT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
    EXPECT_TRUE(pump_until([&] { return panel.player->get_duration() == 2; }));
}

TEST_F(Flash_Player_Test, PauseResumeAndToggle)
{
    const std::string video = short_video();
    ASSERT_FALSE(video.empty());
    Panel& panel = make_panel();

    // Nothing plays: pausing does nothing, toggling starts the last address.
    panel.player->pause();
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    ASSERT_TRUE(panel.player->play(file_url(video)));
    ASSERT_TRUE(wait_for_state(panel, PLAYER_PLAYING));

    panel.player->pause();
    EXPECT_EQ(panel.state(), PLAYER_PAUSED);
    const int paused_at = panel.player->get_play_time();
    // A resize while paused changes the window, not the pictures.
    panel.player->resize(200, 150);
    EXPECT_EQ(panel.player->GetSize(), wxSize(200, 150));
    EXPECT_EQ(panel.player->get_play_time(), paused_at); // the time stands while paused

    panel.player->toggle_pause();
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);
    EXPECT_TRUE(pump_until([&] { return panel.player->get_play_time() > 0; }));
    panel.player->toggle_pause();
    EXPECT_EQ(panel.state(), PLAYER_PAUSED);
    panel.player->resume();
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);

    panel.player->activate_audio();
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);

    panel.player->stop();
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    panel.player->stop(); // twice is harmless
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    // A stopped panel is never reported playing.
    panel.player->activate_audio();
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    panel.player->toggle_pause();
    EXPECT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
}

} // namespace
