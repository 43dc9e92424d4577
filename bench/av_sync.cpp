// Pictures against sound: files whose pictures carry their own number
// played to their end by the player's engine, five times each, through
// SDL's disk driver, which writes what the device is given as a device
// plays it. Prints, per file, the share of pictures shown within [-10, +20]
// ms of the sound being heard (goal: at least 99% on a quiet machine), the
// pictures dropped as late, the worst offsets, the time a play took beside
// the file's length (goal: 1.0 and a little: the clock runs in real time
// whether the file has sound there or not), and the sound the device heard
// with its breaks (goal: all of it, broken only where the file is); the
// machine's load average beside them: on a busy machine the figures
// measure the machine as much as the player.

#include "tests/support/flv_tags.h"
#include "tests/support/heard_play.h"
#include "tests/support/numbered_video.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <climits>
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

struct Bench_File {
    const char* name;
    Numbered_Layout layout;
    Flv_Rewrite rewrite; // null: as the ffmpeg tool made it
};

// The file's own sound, in ms, and its own breaks.
int sound_ms(const Numbered_Layout& layout)
{
    return static_cast<int>(1000 * (layout.sound_to - layout.sound_from - (layout.gap_to - layout.gap_from)));
}

int gaps(const Numbered_Layout& layout)
{
    return layout.gap_to > layout.gap_from ? 1 : 0;
}

Numbered_Video made(const Temp_Dir& files, const Bench_File& file)
{
    Numbered_Video video = make_numbered_video(files / "made.flv", file.layout);
    if (video.path.empty() || !file.rewrite)
        return video;
    video.path = rewrite_flv(video.path, files / "rewritten.flv", file.rewrite) ? files / "rewritten.flv" : "";
    return video;
}

bool measure(const Bench_File& file)
{
    Temp_Dir files;
    const Numbered_Video video = made(files, file);
    if (video.path.empty() || video.start_ms < 0) {
        std::fprintf(stderr, "av_sync: cannot make the %s\n", file.name);
        return false;
    }
    const double seconds = file.layout.seconds;
    std::vector<Shown_Picture> shown;
    int dropped = 0;
    double slowest = 0;
    int least_heard = INT_MAX;
    std::string breaks_per_play;
    std::string most_broken = "none";
    std::size_t most_breaks = 0;
    for (int i = 0; i < plays; ++i) {
        const auto started = std::chrono::steady_clock::now();
        const Heard_Play heard =
            play_numbered_video_heard(video, std::chrono::seconds(static_cast<int>(seconds) + 30));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!heard.play.ended) {
            std::fprintf(stderr, "av_sync: a play of the %s did not end\n", file.name);
            return false;
        }
        slowest = std::max(slowest, took);
        shown.insert(shown.end(), heard.play.shown.begin(), heard.play.shown.end());
        dropped += heard.play.dropped;
        least_heard = std::min(least_heard, heard.sound.sound_ms);
        breaks_per_play += (i ? " " : "") + std::to_string(heard.sound.breaks.size());
        if (heard.sound.breaks.size() > most_breaks) {
            most_breaks = heard.sound.breaks.size();
            most_broken = describe_breaks(heard.sound.breaks);
        }
    }
    const long in_time = std::count_if(shown.begin(), shown.end(),
                                       [](const Shown_Picture& p) { return shown_in_time(p.ahead_ms); });
    const auto by_offset = [](const Shown_Picture& a, const Shown_Picture& b) { return a.ahead_ms < b.ahead_ms; };
    const auto [latest, earliest] = std::minmax_element(shown.begin(), shown.end(), by_offset);

    std::printf("%s: %d plays of %d pictures (%g s, %d a second)\n", file.name, plays, video.pictures, seconds,
                video.frame_rate);
    std::printf("  shown %zu, dropped as late %d\n", shown.size(), dropped);
    std::printf("  within [-10, +20] ms of the sound           %.1f%% (goal: at least 99%% on a quiet machine)\n",
                shown.empty() ? 0.0 : 100.0 * in_time / static_cast<double>(shown.size()));
    if (!shown.empty())
        std::printf("  worst offsets (picture ahead of the sound)   %+d ms, %+d ms\n", latest->ahead_ms,
                    earliest->ahead_ms);
    std::printf("  slowest play / the file's length            %.2f\n", slowest / seconds);
    std::printf("  least sound heard in a play / the file's    %.3f (goal: 1.0)\n",
                least_heard / static_cast<double>(sound_ms(file.layout)));
    std::printf("  breaks in the sound, each play              %s (the file's own: %d)\n", breaks_per_play.c_str(),
                gaps(file.layout));
    std::printf("  the breaks of the most broken play          %s\n", most_broken.c_str());
    return true;
}

Numbered_Layout whole(double seconds)
{
    Numbered_Layout layout;
    layout.seconds = layout.sound_to = seconds;
    return layout;
}

} // namespace

int main()
{
    const std::string load_before = load_average();
    // Sound from 1 s to 5 s of 6 s, without sound from 2.5 s to 3.5 s.
    Numbered_Layout uneven;
    uneven.seconds = 6;
    uneven.sound_from = 1;
    uneven.sound_to = 5;
    uneven.gap_from = 2.5;
    uneven.gap_to = 3.5;
    const Bench_File files[] = {
        {"file with sound throughout", whole(3), nullptr},
        {"file with late, broken and short sound", uneven, nullptr},
        {"file with sound stamps 0.5% fast", whole(20), sound_stamps_drifting(1.005)},
        {"file with its sound stored 1.5 s after its pictures", whole(8), sound_stored_later(1500)},
    };
    bool measured = true;
    for (const Bench_File& file : files)
        measured = measured && measure(file);
    std::printf("load average before / after                  %s / %s\n", load_before.c_str(),
                load_average().c_str());
    return measured ? 0 : 1;
}
