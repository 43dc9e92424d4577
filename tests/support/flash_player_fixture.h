#pragma once
// What the player panel's tests share: small FLV files made once per run,
// a hidden frame to hold panels, and waits that keep the GUI running.

#include "player/video_controller_link.h"
#include "player/wx_flash_player.h"
#include "player/wx_video_screen.h"
#include "service/stand_in_service.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/image.h>

// The fixture's file, made at its first use; empty when ffmpeg failed.
// Same name, same file: pass the same settings for a name.
std::string fixture_file(const std::string& name, const Flv_Fixture& settings);
// The "file:///" address of a path.
std::string file_url(const std::string& path);
// Two seconds of 320x240 at 10 pictures a second with mp3 sound.
std::string short_video();

// True when the panel's screen shows the blank area of a stop: nothing
// drawn inside its outline (no "Loading", no picture).
bool screen_is_blank(wx_Flash_Player* player);
// What the panel's screen shows.
Screen_Shows screen_shows(wx_Flash_Player* player);
// True when the panel's screen says that the video cannot be played, with
// its text drawn on the white area.
bool screen_says_cannot_play(wx_Flash_Player* player);
// The size of the picture the panel's screen shows; 0 x 0 when it shows
// none.
wxSize picture_shown(wx_Flash_Player* player);
// What the panel's screen paints at its size; no image when it is not
// shown on screen.
wxImage screen_as_painted(wx_Flash_Player* player);

// Threads of this process now.
int thread_count();
// Handles events until the thread count is at most `count` (threads end
// a little after join returns on some systems); true when it got there.
bool threads_back_to(int count);

// One panel at a time in a hidden frame, cache files in a directory of
// their own. Panels are destroyed as the wall does it: destroy(), then
// the window.
class Flash_Player_Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Panel {
        std::unique_ptr<Video_Controller_Link> link;
        wx_Flash_Player* player = nullptr;
        int state() const { return link->get_state(); }
    };
    // Owned by the test; TearDown destroys what is left.
    Panel& make_panel();
    void destroy_panel(Panel& panel);

    // Handles events until the panel reports `state` (true) or `limit` passed.
    static bool wait_for_state(const Panel& panel, int state,
                               std::chrono::milliseconds limit = std::chrono::seconds(10));

    Temp_Dir config;
    wxFrame* frame = nullptr;
    std::string previous_config;
    std::vector<std::unique_ptr<Panel>> panels;
};

// The same with the stand-in service as the web host.
class Service_Player_Test : public Flash_Player_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page address of a catalogue video with mp3 sound.
    std::string page_address();
    std::string video_id();

    Stand_In_Service service;
};
