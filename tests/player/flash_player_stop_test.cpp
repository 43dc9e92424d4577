// Stops and destruction at any moment of a play, against a server that
// drips its stream or falls silent: every call returns within its bound,
// no play reports itself after its stop, and nothing is left behind.

#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <random>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds call_bound{1500};

milliseconds time_of(const std::function<void()>& call)
{
    const Clock::time_point start = Clock::now();
    call();
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

class Flash_Player_Stop : public Service_Player_Test {
protected:
    void SetUp() override
    {
        // The toolkit starts helper threads of its own with the first
        // text drawn: one panel is made and gone before the count.
        auto* warm_up = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("warm-up"));
        (new wx_Flash_Player(warm_up, nullptr))->destroy();
        warm_up->Destroy();
        pump_events();
        threads_before = thread_count();
        Service_Player_Test::SetUp();
    }
    // The service's connections may still drip into closed sockets: its
    // threads go with it first, so what is left would be the panels'.
    bool no_threads_left()
    {
        service.stop();
        return threads_back_to(threads_before);
    }
    int threads_before = 0;
    void drip()
    {
        // The whole stream arrives in about 200 ms: a stop lands in the
        // open as often as in the play.
        Body_Pacing pacing;
        pacing.piece_size = 8192;
        pacing.pause = milliseconds(10);
        service.pace_responses("/get_video", pacing);
    }
    std::mt19937 random{20261214};
    milliseconds random_wait() { return milliseconds(std::uniform_int_distribution<>(0, 300)(random)); }
};

TEST_F(Flash_Player_Stop, StopAtAnyMomentReturnsWithinItsBound)
{
    drip();
    Panel& panel = make_panel();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        EXPECT_LE(time_of([&] { ASSERT_TRUE(panel.player->play(page_address())); }), call_bound);
        const Clock::time_point until = Clock::now() + random_wait();
        pump_until([&] { return Clock::now() >= until; });
        EXPECT_LE(time_of([&] { panel.player->stop(); }), call_bound);
        EXPECT_EQ(panel.state(), PLAYER_STOPPED);
        EXPECT_EQ(panel.player->get_received_bytes(), -1);
    }
    // Nothing of a stopped play comes back: no PLAYING, no end-of-stream stop.
    pump_until([] { return false; }, milliseconds(300));
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    destroy_panel(panel);
    EXPECT_TRUE(no_threads_left());
}

TEST_F(Flash_Player_Stop, DestroyAtAnyMomentReturnsWithinItsBound)
{
    drip();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Panel& panel = make_panel();
        ASSERT_TRUE(panel.player->play(page_address()));
        const Clock::time_point until = Clock::now() + random_wait();
        pump_until([&] { return Clock::now() >= until; });
        EXPECT_LE(time_of([&] { destroy_panel(panel); }), call_bound);
    }
    pump_events();
    EXPECT_TRUE(no_threads_left());
}

TEST_F(Flash_Player_Stop, StopEndsAnOpenThatWaitsForASilentServer)
{
    Body_Pacing stall;
    stall.piece_size = 100; // too little for the demuxer to recognise
    stall.stall_after_first_piece = true;
    service.pace_responses("/get_video", stall);
    Panel& panel = make_panel();
    ASSERT_TRUE(panel.player->play(page_address()));
    // The open is under way: the transfer has begun.
    ASSERT_TRUE(pump_until([&] { return panel.player->get_received_bytes() > 0; }));
    EXPECT_LE(time_of([&] { panel.player->stop(); }), call_bound);
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    ASSERT_TRUE(panel.player->play(page_address()));
    ASSERT_TRUE(pump_until([&] { return panel.player->get_received_bytes() > 0; }));
    EXPECT_LE(time_of([&] { destroy_panel(panel); }), call_bound);
}

} // namespace
