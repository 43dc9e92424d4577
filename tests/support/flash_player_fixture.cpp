/*
 * Holds the panel tests' shared pieces: FLV files made lazily and cached by name, probes of what a
 * panel's video screen has drawn, thread counting through /proc, and the fixtures' setup and
 * teardown. Each probe finds the panel's wx_Video_Screen child and reads its back buffer or its
 * shows() state. Service_Player_Test starts its service and sets it as web host after the base
 * setup, and stops it after the base teardown.
 */
#include "tests/support/flash_player_fixture.h"

#include "client/client_settings.h"
#include "core/os/paths.h"
#include "player/wx_video_screen.h"
#include "tests/support/gui_test.h"

#include <dirent.h>
#include <map>
#include <wx/dcmemory.h>
#include <wx/image.h>

std::string fixture_file(const std::string& name, const Flv_Fixture& settings)
{
    // Made once for the whole run: the files outlive every test, and the
    // directory goes with them at exit.
    static const Temp_Dir directory;
    // Failures are cached too: a name whose make failed maps to an empty path and is not tried
    // again.
    static std::map<std::string, std::string> made;
    auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string path = directory / name;
    return made[name] = make_flv(path, settings) ? path : std::string();
}

std::string file_url(const std::string& path)
{
    // As Open File makes it: the whole path follows the prefix.
    return "file:///" + path;
}

std::string short_video()
{
    Flv_Fixture settings;
    settings.seconds = 2.0;
    settings.audio_codec = "libmp3lame";
    settings.sample_rate = 44100;
    settings.channels = 2;
    return fixture_file("short.flv", settings);
}

namespace {

// The first child that is a wx_Video_Screen; null when the panel has none.
wx_Video_Screen* screen_of(wx_Flash_Player* player)
{
    for (wxWindow* child : player->GetChildren())
        if (auto* screen = dynamic_cast<wx_Video_Screen*>(child))
            return screen;
    return nullptr;
}

// Nothing drawn inside the outline of the screen's back buffer.
bool nothing_inside_outline(const wx_Video_Screen* screen)
{
    // The one-pixel border is skipped; any pixel with red below 128 counts as drawn.
    const wxImage image = screen->get_back_buffer().ConvertToImage();
    for (int y = 1; y < image.GetHeight() - 1; ++y)
        for (int x = 1; x < image.GetWidth() - 1; ++x)
            if (image.GetRed(x, y) < 128)
                return false;
    return true;
}

} // namespace

bool screen_is_blank(wx_Flash_Player* player)
{
    const wx_Video_Screen* screen = screen_of(player);
    return screen && nothing_inside_outline(screen);
}

Screen_Shows screen_shows(wx_Flash_Player* player)
{
    const wx_Video_Screen* screen = screen_of(player);
    // No screen reads as the white area.
    return screen ? screen->shows() : Screen_Shows::white_area;
}

bool screen_says_cannot_play(wx_Flash_Player* player)
{
    const wx_Video_Screen* screen = screen_of(player);
    // Needs both the state and some drawn pixel, so the state without its text painted fails.
    return screen && screen->shows() == Screen_Shows::cannot_play && !nothing_inside_outline(screen);
}

wxSize picture_shown(wx_Flash_Player* player)
{
    const wx_Video_Screen* screen = screen_of(player);
    if (!screen || screen->shows() != Screen_Shows::picture)
        return wxSize(0, 0);
    return screen->get_back_buffer().GetSize();
}

wxImage screen_as_painted(wx_Flash_Player* player)
{
    wx_Video_Screen* screen = screen_of(player);
    if (!screen || !screen->IsShownOnScreen() || screen->GetClientSize().x <= 0
        || screen->GetClientSize().y <= 0)
        return wxImage();
    // The DC goes out of scope before the conversion, so the bitmap is no longer selected into it.
    wxBitmap bitmap(screen->GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        screen->render(dc);
    }
    return bitmap.ConvertToImage();
}

int thread_count()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        // Each entry not starting with a dot is one thread; zero when the directory cannot be
        // opened.
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

bool threads_back_to(int count)
{
    return pump_until([count] { return thread_count() <= count; }, std::chrono::seconds(5));
}

void Flash_Player_Test::SetUp()
{
    previous_config = config_directory;
    set_config_directory(config.path());
    frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("players"));
}

void Flash_Player_Test::TearDown()
{
    // Panels go before the frame that parents them, and events are pumped so pending deletions are
    // handled before the config directory is put back.
    for (std::unique_ptr<Panel>& panel : panels)
        destroy_panel(*panel);
    panels.clear();
    frame->Destroy();
    pump_events();
    set_config_directory(previous_config);
}

Flash_Player_Test::Panel& Flash_Player_Test::make_panel()
{
    auto panel = std::make_unique<Panel>();
    // The Panel owns the link; the player window belongs to the frame, so the Panel keeps only a
    // pointer.
    panel->link = std::make_unique<Video_Controller_Link>(nullptr);
    panel->player = new wx_Flash_Player(frame, panel->link.get());
    panels.push_back(std::move(panel));
    return *panels.back();
}

void Flash_Player_Test::destroy_panel(Panel& panel)
{
    // A second call, such as TearDown after a test's own destroy, does nothing.
    if (!panel.player)
        return;
    panel.player->destroy();
    panel.player->Destroy();
    panel.player = nullptr;
}

bool Flash_Player_Test::wait_for_state(const Panel& panel, int state,
                                       std::chrono::milliseconds limit)
{
    return pump_until([&] { return panel.state() == state; }, limit);
}

void Service_Player_Test::SetUp()
{
    Flash_Player_Test::SetUp();
    // A failed start ends SetUp here, before the web host is set, and the test body is skipped.
    ASSERT_TRUE(service.start());
    Client_Settings settings;
    settings.WEB_HOST = service.host();
    set_client_settings(settings);
}

void Service_Player_Test::TearDown()
{
    Flash_Player_Test::TearDown();
    service.stop();
    set_client_settings(Client_Settings());
}

std::string Service_Player_Test::video_id()
{
    return service.video_ids_with_sound("mp3").front();
}

std::string Service_Player_Test::page_address()
{
    return "http://" + service.host() + "/watch?v=" + video_id();
}
