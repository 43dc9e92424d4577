/*
 * Builds the test videos and the centre-pane fixture. Each kind of video is made once per process
 * into a shared folder, and each named video is a symbolic link to that original, so many names
 * cost one file. The fixture makes a frame and pane whose bookmark and download requests are
 * recorded in `bookmarked` and `downloaded`. Its helpers drive the list, wall and bar by sending
 * events, and `expect_in_step` checks that the three agree.
 */
#include "tests/player/tv_wall_fixture.h"

#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/gui_test.h"
#include "tests/support/temp_dir.h"

#include <map>
#include <unistd.h>
#include <wx/combobox.h>

namespace {

Temp_Dir& media_dir()
{
    // One folder for the whole process, so links made by earlier tests are still there in later
    // ones.
    static Temp_Dir dir;
    return dir;
}

// The video `fixture` describes, made at its first use under `key`; empty
// when ffmpeg could not make it.
std::string original(const std::string& key, const Flv_Fixture& fixture)
{
    static std::map<std::string, std::string> made;
    auto found = made.find(key);
    if (found != made.end())
        return found->second;
    const std::string path = media_dir() / ("original_" + key + ".flv");
    // An empty path is cached too, so a video that could not be made is not tried again under the
    // same key.
    return made[key] = make_flv(path, fixture) ? path : std::string();
}

// `name` in the media folder, a link to `source`.
Video_Entry linked_video(const std::string& name, const std::string& title, const std::string& source)
{
    Video_Entry video;
    video.title = title;
    const std::string path = media_dir() / name;
    EXPECT_FALSE(source.empty()) << "the test video could not be made";
    // An existing link is kept as it is. For example, "a.flv" first made with 2 seconds still
    // points at the 2-second original when asked for again with 5.
    if (!path_exists(path)) {
        EXPECT_EQ(symlink(source.c_str(), path.c_str()), 0) << path;
    }
    // The list shows an untitled video as this address without its first eight characters, which
    // leaves the path.
    video.video_url = "file:///" + path;
    return video;
}

} // namespace

Video_Entry local_video(const std::string& name, const std::string& title, int seconds)
{
    Flv_Fixture fixture;
    fixture.width = 64;
    fixture.height = 48;
    fixture.seconds = seconds;
    // Originals are keyed by length alone, so every local video of one length shares one 64x48
    // file.
    return linked_video(name, title, original(std::to_string(seconds), fixture));
}

Video_Entry service_like_video(const std::string& name, const std::string& title)
{
    Flv_Fixture fixture;
    fixture.seconds = 8;
    fixture.sample_rate = 44100;
    fixture.channels = 2;
    return linked_video(name, title, original("service_like", fixture));
}

void Centre_Pane_Fixture::SetUp()
{
    frame = new wxFrame(nullptr, wxID_ANY, wxS("centre pane"), wxDefaultPosition, wxSize(900, 700));
    pane = new Main_UI_Panel(
        frame, Main_UI_Requests{
                   [this](const Video_Entry& video) { bookmarked.push_back(video); },
                   [this](const std::string& url, const std::string& title) {
                       downloaded.push_back(url + "|" + title);
                   }});
    frame->Show();
    pump_events();
}

void Centre_Pane_Fixture::TearDown()
{
    frame->Destroy();
    // Destroy only schedules the deletion; pumping lets it finish before the next test makes its
    // frame.
    pump_until([&] { return !frame; });
}

int Centre_Pane_Fixture::count()
{
    return static_cast<int>(wall()->get_players().size());
}

wx_Flash_Player* Centre_Pane_Fixture::player(int index)
{
    return wall()->get_players().at(static_cast<size_t>(index));
}

void Centre_Pane_Fixture::play_all(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const size_t items = combo()->GetCount();
        pane->play_video(local_video(name, name));
        // In single mode a play into a one-item list replaces that item: 1 stays 1. From an empty
        // list, 0 becomes 1.
        const bool replaced = !wall()->is_multi_mode() && items == 1;
        ASSERT_EQ(combo()->GetCount(), replaced ? items : items + 1) << name;
    }
}

bool Centre_Pane_Fixture::wait_until_playing(int index)
{
    return pump_until([&] { return player(index)->get_play_time() > 0; });
}

void Centre_Pane_Fixture::expect_in_step()
{
    const auto& entries = wall()->get_entries();
    // These checks are asserts, so the loop below indexes `entries` only within its size.
    ASSERT_EQ(combo()->GetCount(), entries.size());
    ASSERT_EQ(wall()->get_players().size(), entries.size());
    for (unsigned i = 0; i < combo()->GetCount(); ++i) {
        const auto* data = static_cast<wx_Video_List_Client_Data*>(combo()->GetClientObject(i));
        EXPECT_EQ(data->get_video_url(), entries[i].video_url) << i;
    }
    const int selected = wall()->get_selected();
    if (selected >= 0 && selected < count()) {
        EXPECT_EQ(combo()->GetSelection(), selected);
        EXPECT_EQ(bar()->attached_player(), player(selected));
        EXPECT_EQ(bar()->shown_entry().video_url, entries[static_cast<size_t>(selected)].video_url);
    } else {
        EXPECT_EQ(bar()->attached_player(), nullptr);
    }
}

void Centre_Pane_Fixture::choose(int item)
{
    // Setting the selection sends no event, so the user's choice is delivered by hand below.
    combo()->SetSelection(item);
    wxCommandEvent event(wxEVT_COMBOBOX, combo()->GetId());
    event.SetEventObject(combo());
    event.SetInt(item);
    combo()->GetEventHandler()->ProcessEvent(event);
}

void Centre_Pane_Fixture::key(int code)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(wall());
    wall()->GetEventHandler()->ProcessEvent(event);
}

void Centre_Pane_Fixture::click(wxWindow* window, int x, int y)
{
    send_mouse_event(window, wxEVT_LEFT_DOWN, x, y);
}
