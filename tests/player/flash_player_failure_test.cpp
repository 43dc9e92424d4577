// Streams that cannot play: each ends with the panel stopped, its screen
// saying that the video cannot be played and its threads back to what they
// were, and the panel still plays a good file afterwards. A stream that
// played and ended leaves the white area.

#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

namespace {

class Flash_Player_Failure : public Service_Player_Test {
protected:
    std::string service_address(const std::string& id)
    {
        return "http://" + service.host() + "/watch?v=" + id;
    }
    void fail_stream(int status) { service.fail_responses("/get_video", status); }
};

TEST_F(Flash_Player_Failure, EveryBadStreamEndsStopped)
{
    Temp_Dir files;
    Flv_Fixture video_only;
    video_only.audio = false;
    Flv_Fixture audio_only;
    audio_only.video = false;
    const std::string missing = files / "missing.flv";
    const std::string garbage = files / "garbage.flv";
    const std::string empty = files / "empty.flv";
    ASSERT_TRUE(write_file(garbage, std::string(100000, 'x')));
    ASSERT_TRUE(write_file(empty, ""));
    const std::string good = short_video();
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* name;
        std::string address;
        int http_status; // 0: the service answers normally
    };
    const Case cases[] = {
        {"video only", file_url(fixture_file("video_only.flv", video_only)), 0},
        {"audio only", file_url(fixture_file("audio_only.flv", audio_only)), 0},
        {"garbage", file_url(garbage), 0},
        {"missing file", file_url(missing), 0},
        {"empty file", file_url(empty), 0},
        {"HTTP 404", service_address(video_id()), 404},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        service.clear_hooks();
        if (failing.http_status)
            fail_stream(failing.http_status);
        Panel& panel = make_panel();
        const int threads = thread_count();

        ASSERT_TRUE(panel.player->play(failing.address));
        EXPECT_TRUE(pump_until([&] { return screen_says_cannot_play(panel.player); }));
        EXPECT_EQ(panel.state(), PLAYER_STOPPED);
        EXPECT_EQ(panel.player->get_duration(), 0);
        EXPECT_TRUE(threads_back_to(threads)) << thread_count() << " threads, were " << threads;
        // Resizing keeps the text; it stays until the next play.
        panel.player->resize(160, 120);
        pump_events();
        EXPECT_TRUE(screen_says_cannot_play(panel.player));

        // Toggling a panel whose open failed starts it again, not "pausing".
        panel.player->toggle_pause();
        EXPECT_FALSE(screen_says_cannot_play(panel.player)) << "\"Loading\" in its place";
        EXPECT_TRUE(pump_until([&] { return screen_says_cannot_play(panel.player); }));
        panel.player->pause();
        EXPECT_EQ(panel.state(), PLAYER_STOPPED) << "a stopped player does not pause";

        ASSERT_TRUE(panel.player->play(file_url(good)));
        EXPECT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
        EXPECT_FALSE(screen_says_cannot_play(panel.player));
        destroy_panel(panel);
    }
}

TEST_F(Flash_Player_Failure, AStreamThatPlayedAndEndedLeavesTheWhiteArea)
{
    const std::string good = short_video();
    ASSERT_FALSE(good.empty());
    Panel& panel = make_panel();
    ASSERT_TRUE(panel.player->play(file_url(good)));
    ASSERT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
    ASSERT_TRUE(wait_for_state(panel, PLAYER_STOPPED, std::chrono::seconds(30)));
    EXPECT_TRUE(pump_until([&] { return screen_is_blank(panel.player); }));
    EXPECT_FALSE(screen_says_cannot_play(panel.player));
}

} // namespace
