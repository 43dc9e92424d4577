// Idle cost: the main frame after a session of plays, pauses, stops and a
// download that have all ended, left alone for 10 s, beside a bare toolkit
// frame left alone as long in the same run. Prints the share of one core
// each used, their ratio, and the threads that used the most.
//
// The stand-in service runs in a child process, so that only the program's
// own threads are measured. Needs a display (scripts/bench starts a virtual
// one) and SDL_AUDIODRIVER=dummy where there is no sound device.

#include "app/corvid_frame.h"
#include "client/client_settings.h"
#include "core/os/paths.h"
#include "panes/download/download_list_canvas.h"
#include "panes/download/video_download_panel.h"
#include "player/main_ui_panel.h"
#include "player/video_controller_link.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "player/wx_video_controller.h"
#include "service/stand_in_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int idle_seconds = 10;

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU ticks of each thread of this process, by thread id, with its name.
struct Thread_Time {
    std::string name;
    long long ticks = 0;
};
std::map<std::string, Thread_Time> thread_times()
{
    std::map<std::string, Thread_Time> times;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return times;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int index = 3; rest >> field; ++index) {
            if (index == 14)
                utime = std::atoll(field.c_str());
            if (index == 15) {
                stime = std::atoll(field.c_str());
                break;
            }
        }
        times[entry->d_name] = {line.substr(open + 1, close - open - 1), utime + stime};
    }
    closedir(tasks);
    return times;
}

// Runs the toolkit's own loop, as the program does, until `done` holds
// (looked at every 50 ms) or `limit` has passed; returns `done`.
bool run_until(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    wxGUIEventLoop loop;
    wxTimer look;
    bool held = false;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        held = done();
        if (held || Clock::now() >= end)
            loop.Exit();
    });
    look.Start(50);
    loop.Run();
    look.Stop();
    return held;
}

// The loop left alone for `seconds`: one timer ends it. Returns the share
// of one core the process used meanwhile, and fills `busiest` with the
// threads that used any.
double idle_share(int seconds, std::vector<std::pair<double, std::string>>* busiest)
{
    const auto threads_before = thread_times();
    const double before = cpu_seconds();
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(seconds * 1000);
    loop.Run();
    const double used = cpu_seconds() - before;
    if (busiest) {
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        for (const auto& [id, after] : thread_times()) {
            auto found = threads_before.find(id);
            const long long ticks = after.ticks - (found == threads_before.end() ? 0 : found->second.ticks);
            if (ticks > 0)
                busiest->emplace_back(ticks / tick / seconds * 100, after.name + " (" + id + ")");
        }
        std::sort(busiest->rbegin(), busiest->rend());
    }
    return used / seconds * 100;
}

// The stand-in service in a child process, started before this process
// has any thread; its address and its videos' ids come through a pipe.
pid_t start_service(std::string& host, std::vector<std::string>& ids)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        Stand_In_Service service;
        std::string reply = service.start() ? service.host() : std::string("-");
        for (const std::string& id : service.video_ids())
            reply += " " + id;
        reply += "\n";
        if (write(pipe_ends[1], reply.data(), reply.size()) < 0)
            _exit(1);
        close(pipe_ends[1]);
        for (;;)
            pause(); // until the parent ends it
    }
    close(pipe_ends[1]);
    std::string reply;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        reply.append(buffer, static_cast<size_t>(got));
    close(pipe_ends[0]);
    std::istringstream words(reply);
    words >> host;
    for (std::string id; words >> id;)
        ids.push_back(id);
    if (host == "-")
        host.clear();
    return child;
}

void remove_folder(const std::string& folder)
{
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.')
                std::remove((folder + "/" + entry->d_name).c_str());
        closedir(listing);
    }
    rmdir(folder.c_str());
}

void press(wxWindow* window, int x, int y)
{
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

Video_Entry service_video(const std::string& host, const std::string& id)
{
    Video_Entry video;
    video.title = "Video " + id;
    video.video_url = "http://" + host + "/watch?v=" + id;
    return video;
}

// Plays, pauses, stops and downloads on the frame until everything has
// ended by itself; false when something did not happen in time.
bool session(Corvid_Frame* frame, const std::string& host, const std::vector<std::string>& ids,
             const std::string& folder)
{
    Main_UI_Panel* centre = frame->get_main_ui_panel();
    wx_TV_Wall* wall = centre->get_wall();
    wx_Video_Controller* bar = centre->get_controller();
    auto state_of = [&](int index) {
        return index < static_cast<int>(wall->get_players().size()) ? wall->get_player_state(index)
                                                                    : -1;
    };
    auto all_stopped = [&] {
        for (wx_Flash_Player* player : wall->get_players())
            if (player->get_phase() != Player_Phase::stopped)
                return false;
        return true;
    };
    const std::chrono::seconds limit(60);

    // One video: play, pause, on again, stop with the bar's buttons.
    frame->play_video(service_video(host, ids[0]));
    if (!run_until([&] { return state_of(0) == PLAYER_PLAYING; }, limit))
        return false;
    press(bar, 33, 8);
    run_until([] { return false; }, std::chrono::seconds(1));
    press(bar, 33, 8);
    run_until([] { return false; }, std::chrono::seconds(1));
    press(bar, 49, 8);

    // Three on the wall at once, one paused for a while, all to their end.
    wall->set_multi_mode(true);
    for (size_t i = 1; i < ids.size() && i < 4; ++i)
        frame->play_video(service_video(host, ids[i]));
    if (!run_until([&] { return state_of(3) == PLAYER_PLAYING; }, limit))
        return false;
    wall->get_players()[1]->pause();
    run_until([] { return false; }, std::chrono::seconds(1));
    wall->get_players()[1]->resume();
    wall->select(2);

    // A download beside them.
    Download_List_Canvas* downloads = frame->get_video_download_panel()->get_canvas();
    Download_Item item;
    item.state = DOWNLOAD_DOWNLOADING;
    item.video_url = "http://" + host + "/watch?v=" + ids[0];
    item.video_title = "Downloaded";
    item.video_filepath = folder + "/downloaded.flv";
    if (!downloads->add_item(item))
        return false;

    // The wall's players end one after another; the first, stopped, stays so.
    return run_until(
        [&] { return all_stopped() && downloads->item(0).state == DOWNLOAD_COMPLETED; }, limit);
}

} // namespace

int main(int argc, char** argv)
{
    std::string host;
    std::vector<std::string> ids;
    const pid_t service = start_service(host, ids);
    if (service < 0 || host.empty() || ids.size() < 4) {
        std::fprintf(stderr, "idle_cpu: the stand-in service did not start\n");
        return 1;
    }
    char folder_template[] = "/tmp/corvid-idle-XXXXXX";
    const char* folder = mkdtemp(folder_template);
    set_config_directory(folder ? folder : "/tmp");
    Client_Settings settings;
    settings.FEED_HOST = settings.WEB_HOST = settings.ACCOUNT_HOST = host;
    set_client_settings(settings);

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "idle_cpu: cannot start the toolkit (is DISPLAY set?)\n");
        kill(service, SIGTERM);
        waitpid(service, nullptr, 0);
        return 1;
    }
    wxInitAllImageHandlers();

    // The peer: the toolkit alone, one shown frame.
    auto* bare = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("bare"), wxDefaultPosition,
                             wxSize(1024, 700));
    bare->Show();
    run_until([] { return false; }, std::chrono::seconds(1));
    const double bare_share = idle_share(idle_seconds, nullptr);
    bare->Destroy();

    auto* frame = new Corvid_Frame(wxASCII_STR("Corvid"));
    frame->SetSize(wxSize(1280, 900));
    frame->Show();
    run_until([] { return false; }, std::chrono::seconds(2)); // its first layout and paint
    const double start_share = idle_share(idle_seconds, nullptr);
    const bool ended = session(frame, host, ids, folder ? folder : "/tmp");
    // The last repaints and reports settle first.
    run_until([] { return false; }, std::chrono::seconds(2));
    std::vector<std::pair<double, std::string>> busiest;
    const double after_share = idle_share(idle_seconds, &busiest);

    std::printf("idle_cpu: share of one core over %d s with nothing playing or downloading\n",
                idle_seconds);
    std::printf("  bare toolkit frame:          %.3f %%\n", bare_share);
    std::printf("  Corvid at start:             %.3f %%   ratio %.2f\n", start_share,
                bare_share > 0 ? start_share / bare_share : 0.0);
    std::printf("  Corvid after the session:    %.3f %%   ratio %.2f   goal below 0.5 %%%s\n",
                after_share, bare_share > 0 ? after_share / bare_share : 0.0,
                ended ? "" : "   (the session did not end in time)");
    for (size_t i = 0; i < busiest.size() && i < 5; ++i)
        std::printf("    %.3f %%  %s\n", busiest[i].first, busiest[i].second.c_str());

    frame->Close(true);
    run_until([] { return false; }, std::chrono::seconds(1));
    wxEntryCleanup();
    kill(service, SIGTERM);
    waitpid(service, nullptr, 0);
    if (folder)
        remove_folder(folder);
    return ended && after_share < 0.5 ? 0 : 1;
}
