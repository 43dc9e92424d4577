// Several panels at once share one audio library and one device: it starts
// with the first play and shuts down only with the last stop, whatever the
// order, and a panel that gets nothing holds up no other.

#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <SDL/SDL.h>

namespace {

bool audio_library_running()
{
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

class Flash_Player_Panels : public Service_Player_Test {};

TEST_F(Flash_Player_Panels, AudioLibraryLivesFromTheFirstOpenToTheLastStop)
{
    const std::string video = short_video();
    ASSERT_FALSE(video.empty());
    const std::vector<std::vector<int>> stop_orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
    for (const std::vector<int>& order : stop_orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<Panel*> four;
        for (int index = 0; index < 4; ++index)
            four.push_back(&make_panel());
        // A panel that never opened a stream does not shut the library down.
        Panel& idle = make_panel();
        for (Panel* panel : four)
            ASSERT_TRUE(panel->player->play(file_url(video)));
        for (Panel* panel : four)
            ASSERT_TRUE(wait_for_state(*panel, PLAYER_PLAYING));
        EXPECT_TRUE(audio_library_running());
        idle.player->stop();
        for (size_t stopped = 0; stopped < order.size(); ++stopped) {
            EXPECT_TRUE(audio_library_running()) << "before stop " << stopped;
            four[order[stopped]]->player->stop();
        }
        EXPECT_FALSE(audio_library_running());
        for (Panel* panel : four)
            destroy_panel(*panel);
        destroy_panel(idle);
    }
}

TEST_F(Flash_Player_Panels, PanelWithoutPicturesHoldsUpNoOther)
{
    const std::string video = short_video();
    ASSERT_FALSE(video.empty());
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/get_video", stall);
    Panel& waiting = make_panel();
    ASSERT_TRUE(waiting.player->play(page_address()));

    std::vector<Panel*> playing;
    for (int index = 0; index < 3; ++index)
        playing.push_back(&make_panel());
    for (Panel* panel : playing)
        ASSERT_TRUE(panel->player->play(file_url(video)));
    for (Panel* panel : playing)
        EXPECT_TRUE(wait_for_state(*panel, PLAYER_PLAYING));
    // Each plays to its end and stops by itself.
    for (Panel* panel : playing)
        EXPECT_TRUE(wait_for_state(*panel, PLAYER_STOPPED));
    EXPECT_NE(waiting.state(), PLAYER_PLAYING);
}

} // namespace
