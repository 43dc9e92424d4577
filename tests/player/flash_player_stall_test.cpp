// A service that stops answering in the middle of a page resolution never
// holds the window: plays and resumes return at once, events keep being
// handled while the page waits, and a stop or a newer play ends the wait.

#include "player/main_ui_panel.h"
#include "player/video_controller_view.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <thread>
#include <wx/app.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

} // namespace

namespace std::chrono {
// Durations print as "N ms" in failures.
void PrintTo(const milliseconds& duration, std::ostream* out)
{
    *out << duration.count() << " ms";
}
} // namespace std::chrono

namespace {

// The longest a call posted to the GUI thread may wait here. A window held
// by the page's fetch would wait for the transfer's 60 s limit; a quiet
// machine takes a few ms, a busy one under the sanitizers now and then far
// more, never seconds.
constexpr milliseconds responsive_bound{10000};

// How long a call posted just before `work` waited to run, `work` being
// done on the GUI thread as an event handler would do it.
milliseconds posted_call_wait(const std::function<void()>& work)
{
    const Clock::time_point posted = Clock::now();
    bool ran = false;
    Clock::time_point ran_at;
    wxTheApp->CallAfter([&] {
        ran_at = Clock::now();
        ran = true;
    });
    work();
    if (!pump_until([&] { return ran; }, std::chrono::seconds(120)))
        return std::chrono::duration_cast<milliseconds>(Clock::now() - posted);
    return std::chrono::duration_cast<milliseconds>(ran_at - posted);
}

// Events are handled for `span`, with a call posted every 50 ms: the
// longest any of them waited.
milliseconds longest_wait_during(milliseconds span)
{
    milliseconds longest{0};
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
        longest = std::max(longest, posted_call_wait([] {}));
        std::this_thread::sleep_for(milliseconds(50));
    }
    return longest;
}

class Stalled_Service_Player : public Service_Player_Test {
protected:
    void SetUp() override
    {
        Service_Player_Test::SetUp();
        // The first "Loading" of the process loads its font: a cost of the
        // first text drawn, not of a play.
        Panel& warm_up = make_panel();
        warm_up.player->play(file_url(short_video()));
        destroy_panel(warm_up);
    }

    // Every page resolution from now on stops in the middle of the player
    // address that the page redirects to, until the service stops.
    void stall_pages()
    {
        Body_Pacing stall;
        stall.stall_after_first_piece = true;
        service.pace_responses("/swf/", stall);
    }

    // The fetch has reached the stalled answer.
    bool page_fetch_is_stalled()
    {
        return pump_until([&] {
            for (const Logged_Request& request : service.requests())
                if (request.target.rfind("/swf/", 0) == 0)
                    return true;
            return false;
        });
    }

    void expect_loading(Panel& panel)
    {
        EXPECT_EQ(panel.player->get_phase(), Player_Phase::loading);
        EXPECT_FALSE(screen_is_blank(panel.player)) << "\"Loading\" is shown";
        EXPECT_EQ(panel.player->get_duration(), 0);
    }
};

TEST_F(Stalled_Service_Player, PlayReturnsAtOnceAndAStopEndsTheFetch)
{
    stall_pages();
    Panel& panel = make_panel();
    EXPECT_LT(posted_call_wait([&] { EXPECT_TRUE(panel.player->play(page_address())); }),
              responsive_bound);
    ASSERT_TRUE(page_fetch_is_stalled());
    EXPECT_LT(longest_wait_during(milliseconds(1000)), responsive_bound);
    expect_loading(panel);
    EXPECT_EQ(panel.state(), PLAYER_STOPPED) << "the play's own stop; nothing opened";

    // Pause and play while loading neither wait nor start the fetch again.
    const size_t requests = service.requests().size();
    EXPECT_LT(posted_call_wait([&] { panel.player->toggle_pause(); }), responsive_bound);
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);
    EXPECT_LT(posted_call_wait([&] { panel.player->toggle_pause(); }), responsive_bound);
    EXPECT_EQ(panel.state(), PLAYER_PAUSED);
    EXPECT_EQ(service.requests().size(), requests);
    expect_loading(panel);

    EXPECT_LT(posted_call_wait([&] { panel.player->stop(); }), responsive_bound);
    EXPECT_EQ(panel.player->get_phase(), Player_Phase::stopped);
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    EXPECT_TRUE(screen_is_blank(panel.player));
}

TEST_F(Stalled_Service_Player, ResumeAfterTheEndReturnsAtOnce)
{
    Panel& panel = make_panel();
    ASSERT_TRUE(panel.player->play(page_address()));
    ASSERT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
    panel.player->stop();

    stall_pages();
    service.clear_requests();
    EXPECT_LT(posted_call_wait([&] { panel.player->resume(); }), responsive_bound);
    ASSERT_TRUE(page_fetch_is_stalled());
    EXPECT_LT(longest_wait_during(milliseconds(1000)), responsive_bound);
    expect_loading(panel);
    EXPECT_EQ(panel.state(), PLAYER_PLAYING) << "resume reports playing after its play";

    // The newest play is served, without waiting for the stalled page.
    const std::string file = short_video();
    ASSERT_FALSE(file.empty());
    EXPECT_LT(posted_call_wait([&] { EXPECT_TRUE(panel.player->play(file_url(file))); }),
              responsive_bound);
    EXPECT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
    EXPECT_EQ(panel.player->get_phase(), Player_Phase::reading);
}

TEST_F(Stalled_Service_Player, PausedWhileLoadingOpensPaused)
{
    Panel& panel = make_panel();
    // Slow, not stalled: the pause lands while the page is fetched.
    Body_Pacing slow;
    slow.piece_size = 4;
    slow.pause = milliseconds(100);
    service.pace_responses("/swf/", slow);
    ASSERT_TRUE(panel.player->play(page_address()));
    panel.player->pause();
    EXPECT_EQ(panel.state(), PLAYER_PAUSED);
    ASSERT_TRUE(pump_until([&] { return panel.player->get_phase() == Player_Phase::reading; },
                           std::chrono::seconds(30)));
    EXPECT_EQ(panel.state(), PLAYER_PAUSED) << "opened paused";
    EXPECT_EQ(panel.player->get_play_time(), 0) << "opened paused: nothing played yet";
    panel.player->resume();
    EXPECT_EQ(panel.state(), PLAYER_PLAYING);
    EXPECT_TRUE(pump_until([&] { return panel.player->get_play_time() > 0; }));
}

// The whole road of a play, with the wall and the control bar.
TEST_F(Stalled_Service_Player, CentrePaneStaysResponsiveAndShowsTheLoadingVideo)
{
    auto* pane = new Main_UI_Panel(frame, Main_UI_Requests{});
    frame->Show();
    // The pane's first play makes its list and bar ready once; it stays,
    // so the measured play tears no player down.
    pane->get_wall()->set_multi_mode(true);
    Video_Entry warm_up;
    warm_up.video_url = file_url(short_video());
    pane->play_video(warm_up);
    pump_events();
    stall_pages();
    Video_Entry video;
    video.title = "Stalled";
    video.video_url = page_address();
    EXPECT_LT(posted_call_wait([&] { pane->play_video(video); }), responsive_bound);
    ASSERT_TRUE(page_fetch_is_stalled());
    EXPECT_LT(longest_wait_during(milliseconds(1000)), responsive_bound);

    wx_Video_Controller* bar = pane->get_controller();
    ASSERT_EQ(pane->get_wall()->get_players().size(), 2u);
    wx_Flash_Player* loading = pane->get_wall()->get_players()[1];
    EXPECT_EQ(bar->attached_player(), loading);
    EXPECT_EQ(bar->shown().title, "Stalled");
    EXPECT_EQ(bar->shown().download_percent, 0) << "nothing of it has arrived";
    EXPECT_EQ(format_play_time(bar->shown().play_seconds, bar->shown().duration), "00:00/00:00");

    // The stop button ends the fetch at once.
    EXPECT_LT(posted_call_wait([&] { send_mouse_event(bar, wxEVT_LEFT_DOWN, 48, 8); }),
              responsive_bound);
    EXPECT_EQ(loading->get_phase(), Player_Phase::stopped);
    EXPECT_FALSE(bar->shown().show_pause);
    pane->stop_all();
}

} // namespace
