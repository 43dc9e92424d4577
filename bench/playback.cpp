// Playback cost: a 10 s 640x360 FLV played in real time in one player
// panel, then in four at once (all of them on screen), beside the ffmpeg
// tool decoding and scaling the same file in real time (-re) in the same
// run. Prints CPU seconds per second of video of both, their ratio, and the
// peak memory; and, where ffplay is installed, what that tool costs to show
// the same file on the same display.
//
// Needs a display (scripts/bench starts a virtual one) and
// SDL_AUDIODRIVER=dummy where there is no sound device.

#include "player/video_controller_link.h"
#include "player/wx_flash_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

extern char** environ;

namespace {

constexpr int video_seconds = 10;

double cpu_seconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The high-water mark of a running process's resident size (0 when gone).
long resident_peak_kib(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Runs a program to its end; false when it cannot start or fails. `peak`
// receives its peak resident size, read while it runs: a spawned child's
// rusage would also count the size of this process at the spawn.
bool run(const std::vector<std::string>& arguments, long* peak = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (peak)
            *peak = std::max(*peak, resident_peak_kib(child));
        usleep(50 * 1000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Tool_Cost {
    double cpu = -1; // CPU seconds per second of video; negative when it did not run
    long peak_kib = 0;
};

// What a peer tool spends on the file, run to its end.
Tool_Cost tool_cost(const std::vector<std::string>& arguments)
{
    Tool_Cost cost;
    const double before = cpu_seconds(RUSAGE_CHILDREN);
    if (run(arguments, &cost.peak_kib))
        cost.cpu = (cpu_seconds(RUSAGE_CHILDREN) - before) / video_seconds;
    return cost;
}

bool make_fixture(const std::string& path)
{
    const std::string seconds = std::to_string(video_seconds);
    return run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                "testsrc=size=640x360:rate=25:duration=" + seconds, "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=44100:duration=" + seconds, "-c:v", "flv",
                "-b:v", "800k", "-c:a", "libmp3lame", "-ar", "44100", "-ac", "2", "-f", "flv",
                path});
}

void pump()
{
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Plays the file in `count` panels at once until every one has stopped by
// itself; false when one did not start or end in time.
bool play_in_panels(const std::string& file, int count)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("playback"));
    // Room for every panel: one outside the frame would never be painted.
    frame->SetClientSize(count > 1 ? 2 * 640 : 640, count > 2 ? 2 * 360 : 360);
    frame->Show();
    std::vector<std::unique_ptr<Video_Controller_Link>> links;
    std::vector<wx_Flash_Player*> players;
    for (int index = 0; index < count; ++index) {
        links.push_back(std::make_unique<Video_Controller_Link>(nullptr));
        players.push_back(new wx_Flash_Player(frame, links.back().get()));
        players.back()->Move(index % 2 * 640, index / 2 * 360);
        players.back()->resize(640, 360);
    }
    bool started = true;
    for (wx_Flash_Player* player : players)
        started = player->play("file:///" + file) && started;

    // The toolkit's own loop, as in the program: the harness costs next
    // to nothing between its looks at the panels' states.
    std::vector<bool> seen_playing(count, false);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(video_seconds * 4);
    bool ended = false;
    wxGUIEventLoop loop;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ended = true;
        for (int index = 0; index < count; ++index) {
            const int state = links[index]->get_state();
            seen_playing[index] = seen_playing[index] || state == PLAYER_PLAYING;
            ended = ended && seen_playing[index] && state == PLAYER_STOPPED;
        }
        if (ended || std::chrono::steady_clock::now() >= limit)
            loop.Exit();
    });
    if (started) {
        look.Start(50);
        loop.Run();
        look.Stop();
    }
    for (wx_Flash_Player* player : players)
        player->destroy();
    frame->Destroy();
    pump();
    return started && ended;
}

// The first text drawn loads the fonts, once per process: not a cost of
// playback.
void warm_up_toolkit()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("warm-up"));
    frame->Show();
    auto* player = new wx_Flash_Player(frame, nullptr);
    player->play("file:///");
    pump();
    player->destroy();
    frame->Destroy();
    pump();
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "playback: cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    char directory_template[] = "/tmp/corvid-playback-XXXXXX";
    const char* directory = mkdtemp(directory_template);
    const std::string file = std::string(directory ? directory : "/tmp") + "/playback.flv";
    if (!directory || !make_fixture(file)) {
        std::fprintf(stderr, "playback: cannot make the fixture with ffmpeg\n");
        wxEntryCleanup();
        return 1;
    }

    warm_up_toolkit();
    const std::vector<std::string> ffmpeg = {
        "ffmpeg", "-nostdin", "-v", "error", "-re", "-i", file, "-vf",
        "scale=640:360:flags=bicubic,format=rgb24", "-f", "null", "-"};

    int status = 0;
    std::printf("playback: %d s of 640x360 flv1 + mp3 in real time, CPU seconds per second of "
                "video\n",
                video_seconds);
    for (int panels : {1, 4}) {
        // The peer runs just before each measure, so both meet the same load.
        const Tool_Cost tool = tool_cost(ffmpeg);
        const double before = cpu_seconds(RUSAGE_SELF);
        const bool played = play_in_panels(file, panels);
        const double ours = (cpu_seconds(RUSAGE_SELF) - before) / (video_seconds * panels);
        if (!played || tool.cpu <= 0) {
            std::printf("  %d panel(s): %s\n", panels,
                        played ? "ffmpeg did not run" : "did not play to the end");
            status = 1;
            continue;
        }
        std::printf("  %d panel(s): %.3f per panel   ffmpeg -re: %.3f   ratio %.2f   "
                    "peak memory %ld KiB (ffmpeg %ld KiB)\n",
                    panels, ours, tool.cpu, ours / tool.cpu, peak_kib(), tool.peak_kib);
    }
    // A player that shows the file on the same display, for scale.
    const Tool_Cost player =
        tool_cost({"ffplay", "-v", "error", "-autoexit", "-x", "640", "-y", "360", file});
    if (player.cpu >= 0)
        std::printf("  ffplay in a 640x360 window: %.3f   peak memory %ld KiB\n", player.cpu,
                    player.peak_kib);
    else
        std::printf("  ffplay in a 640x360 window: not installed or failed\n");
    std::remove(file.c_str());
    rmdir(directory);
    wxEntryCleanup();
    return status;
}
