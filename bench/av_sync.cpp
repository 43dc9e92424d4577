// Pictures against sound: files whose pictures carry their own number
// played to their end by the player's engine, five times each. Prints, per
// file, the share of pictures shown within [-10, +20] ms of the sound being
// heard (goal: at least 99% on a quiet machine), the pictures dropped as
// late, the worst offsets, and the time a play took beside the file's
// length (goal: 1.0 and a little: the clock runs in real time whether the
// file has sound there or not); the machine's load average beside them: on
// a busy machine the figures measure the machine as much as the player.
//
// SDL_AUDIODRIVER=dummy where there is no sound device (scripts/bench sets it).

#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int plays = 5;

std::string load_average()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool measure(const char* name, const Numbered_Video& video, double seconds)
{
    if (video.path.empty() || video.start_ms < 0) {
        std::fprintf(stderr, "av_sync: cannot make the %s with ffmpeg\n", name);
        return false;
    }
    std::vector<Shown_Picture> shown;
    int dropped = 0;
    double slowest = 0;
    for (int i = 0; i < plays; ++i) {
        const auto started = std::chrono::steady_clock::now();
        const Numbered_Play play =
            play_numbered_video(video, std::chrono::seconds(static_cast<int>(seconds) + 30));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!play.ended) {
            std::fprintf(stderr, "av_sync: a play of the %s did not end\n", name);
            return false;
        }
        slowest = std::max(slowest, took);
        shown.insert(shown.end(), play.shown.begin(), play.shown.end());
        dropped += play.dropped;
    }
    const long in_time = std::count_if(shown.begin(), shown.end(),
                                       [](const Shown_Picture& p) { return shown_in_time(p.ahead_ms); });
    const auto by_offset = [](const Shown_Picture& a, const Shown_Picture& b) { return a.ahead_ms < b.ahead_ms; };
    const auto [latest, earliest] = std::minmax_element(shown.begin(), shown.end(), by_offset);

    std::printf("%s: %d plays of %d pictures (%g s, %d a second)\n", name, plays, video.pictures,
                seconds, numbered_frame_rate);
    std::printf("  shown %zu, dropped as late %d\n", shown.size(), dropped);
    std::printf("  within [-10, +20] ms of the sound           %.1f%% (goal: at least 99%% on a quiet machine)\n",
                shown.empty() ? 0.0 : 100.0 * in_time / static_cast<double>(shown.size()));
    if (!shown.empty())
        std::printf("  worst offsets (picture ahead of the sound)   %+d ms, %+d ms\n", latest->ahead_ms,
                    earliest->ahead_ms);
    std::printf("  slowest play / the file's length            %.2f\n", slowest / seconds);
    return true;
}

} // namespace

int main()
{
    const std::string load_before = load_average();
    Temp_Dir files;
    // Sound from 1 s to 5 s of 6 s, without sound from 2.5 s to 3.5 s.
    Numbered_Layout uneven;
    uneven.seconds = 6;
    uneven.sound_from = 1;
    uneven.sound_to = 5;
    uneven.gap_from = 2.5;
    uneven.gap_to = 3.5;
    const bool measured = measure("file with sound throughout", numbered_video(), Numbered_Layout().seconds)
        && measure("file with late, broken and short sound",
                   make_numbered_video(files / "uneven.flv", uneven), uneven.seconds);
    std::printf("load average before / after                  %s / %s\n", load_before.c_str(),
                load_average().c_str());
    return measured ? 0 : 1;
}
