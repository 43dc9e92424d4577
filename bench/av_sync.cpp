// Pictures against sound: a 3 s file whose pictures carry their own number
// played to its end by the player's engine, five times. Prints the share of
// pictures shown within [-10, +20] ms of the sound being heard (goal: at
// least 99% on a quiet machine), the pictures dropped as late, the worst
// offsets, and the machine's load average beside them: on a busy machine
// the share measures the machine as much as the player.
//
// SDL_AUDIODRIVER=dummy where there is no sound device (scripts/bench sets it).

#include "tests/support/numbered_video.h"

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

} // namespace

int main()
{
    const Numbered_Video& video = numbered_video();
    if (video.path.empty() || video.start_ms < 0) {
        std::fprintf(stderr, "av_sync: cannot make the numbered video with ffmpeg\n");
        return 1;
    }
    const std::string load_before = load_average();
    std::vector<Shown_Picture> shown;
    int dropped = 0;
    for (int i = 0; i < plays; ++i) {
        const Numbered_Play play = play_numbered_video(video, std::chrono::seconds(numbered_seconds + 30));
        if (!play.ended) {
            std::fprintf(stderr, "av_sync: a play did not end\n");
            return 1;
        }
        shown.insert(shown.end(), play.shown.begin(), play.shown.end());
        dropped += play.dropped;
    }
    const long in_time = std::count_if(shown.begin(), shown.end(),
                                       [](const Shown_Picture& p) { return shown_in_time(p.ahead_ms); });
    const auto by_offset = [](const Shown_Picture& a, const Shown_Picture& b) { return a.ahead_ms < b.ahead_ms; };
    const auto [latest, earliest] = std::minmax_element(shown.begin(), shown.end(), by_offset);

    std::printf("%d plays of %d pictures (%d s at %d a second)\n", plays, numbered_pictures,
                numbered_seconds, numbered_frame_rate);
    std::printf("  shown %zu, dropped as late %d\n", shown.size(), dropped);
    std::printf("  within [-10, +20] ms of the sound           %.1f%% (goal: at least 99%% on a quiet machine)\n",
                shown.empty() ? 0.0 : 100.0 * in_time / static_cast<double>(shown.size()));
    if (!shown.empty())
        std::printf("  worst offsets (picture ahead of the sound)   %+d ms, %+d ms\n", latest->ahead_ms,
                    earliest->ahead_ms);
    std::printf("  load average before / after                %s / %s\n", load_before.c_str(),
                load_average().c_str());
    return 0;
}
