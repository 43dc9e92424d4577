#pragma once
// The centre pane with real players on local files, for the tests of the
// wall and the pane: one small FLV made once per run and reached under
// several names, so each name is a different address.

#include "client/video_entry.h"
#include "player/main_ui_panel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/weakref.h>

class wx_Flash_Player;

// A "file:///" video named `name` (a short FLV, 64 x 48, twenty seconds
// unless said otherwise), with `title`. Fails the test when the file
// cannot be made. A name stands for the length it was first made with.
Video_Entry local_video(const std::string& name, const std::string& title = "", int seconds = 20);
// The same with a video as the service sends them: 320 x 240 at ten
// pictures a second, CD-rate stereo sound, eight seconds.
Video_Entry service_like_video(const std::string& name, const std::string& title = "");

class Centre_Pane_Fixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wx_TV_Wall* wall() { return pane->get_wall(); }
    wx_Video_Controller* bar() { return pane->get_controller(); }
    wxComboBox* combo() { return pane->get_video_combo(); }
    int count();
    wx_Flash_Player* player(int index);

    // Plays each of `names`, titled with its name; each must be accepted.
    void play_all(const std::vector<std::string>& names);
    // The stream has opened and its sound clock runs.
    bool wait_until_playing(int index);
    // The list, the wall and the bar tell the same story.
    void expect_in_step();

    // The user chooses `item` in the pane's video list.
    void choose(int item);
    void key(int code);
    void click(wxWindow* window, int x, int y);

    wxWeakRef<wxFrame> frame;
    Main_UI_Panel* pane = nullptr;
    std::vector<Video_Entry> bookmarked;
    std::vector<std::string> downloaded; // "url|title"
};
