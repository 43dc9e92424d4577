// Stops of the player's engine while its read-ahead is full: 40 s files of
// 1280x720 pictures whose sound is stored 20 s (and 5 s) after the pictures
// of its time, so that the demuxer queues that much of pictures before it
// reads the sound it needs; each stopped 0.5 s and 3 s into its play, and
// while paused once the read-ahead has filled, five times. Prints per case
// the slowest and the median stop beside the peer figure: what the ffmpeg
// tool takes to decode the pictures that the queue holds (the file's first
// 20 s, or 5 s), which is what a stop that decoded its queue would cost,
// and the ratio (goal: a stop drops what is queued, so far under 1, and
// under 0.1 s whatever the queue holds); the machine's load average beside
// them: on a busy machine the figures measure the machine as much as the
// player.

#include "tests/support/flv_fixture.h"
#include "tests/support/stop_timing.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int stops = 5;
constexpr int peer_runs = 3;
constexpr int file_seconds = 40;
constexpr std::chrono::seconds reach_limit{60};

std::string load_average()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ms the ffmpeg tool takes to decode the first `seconds` of the file's
// pictures: the median of a few runs, or -1 when it fails.
double peer_decode_ms(const std::string& path, int seconds)
{
    std::vector<double> times;
    for (int run = 0; run < peer_runs; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const Program_Result decoded =
            run_ffmpeg({"-t", std::to_string(seconds), "-i", path, "-an", "-f", "null", "-"});
        if (decoded.exit_code != 0)
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    return median(times);
}

bool measure(int sound_later_s)
{
    Temp_Dir files;
    const std::string path = files / "heavy.flv";
    if (!make_heavy_video(path, file_seconds, sound_later_s * 1000)) {
        std::fprintf(stderr, "stop_latency: cannot make the file with its sound %d s late\n", sound_later_s);
        return false;
    }
    const double peer_ms = peer_decode_ms(path, sound_later_s);
    if (peer_ms < 0) {
        std::fprintf(stderr, "stop_latency: the ffmpeg tool cannot decode the file\n");
        return false;
    }
    std::printf("%d s of 1280x720 with its sound stored %d s after its pictures\n", file_seconds, sound_later_s);
    std::printf("  peer: ffmpeg decoding its first %d s of pictures   %.0f ms\n", sound_later_s, peer_ms);

    Stop_Moment moments[3];
    moments[0].name = "stopped at 0.5 s of play";
    moments[0].play_ms = 500;
    moments[1].name = "stopped at 3 s of play";
    moments[1].play_ms = 3000;
    moments[2].name = "stopped paused, read-ahead full";
    moments[2].paused = true;
    for (const Stop_Moment& moment : moments) {
        std::vector<double> times;
        std::vector<double> queued_s;
        std::vector<double> queued_mb;
        for (int i = 0; i < stops; ++i) {
            const Timed_Stop timed = time_stop(path, moment, reach_limit);
            if (!timed.reached) {
                std::fprintf(stderr, "stop_latency: a play was not %s within %lld s\n", moment.name,
                             static_cast<long long>(reach_limit.count()));
                return false;
            }
            times.push_back(timed.stop_ms);
            queued_s.push_back(timed.queued_ms / 1000.0);
            queued_mb.push_back(timed.queued_bytes / 1e6);
        }
        const double slowest = *std::max_element(times.begin(), times.end());
        const double middle = median(times);
        std::printf("  %-32s slowest %4.0f ms, median %4.0f ms; / peer %.2f, %.2f; queued %.1f s (%.1f MB) of "
                    "pictures\n",
                    moment.name, slowest, middle, slowest / peer_ms, middle / peer_ms, median(queued_s),
                    median(queued_mb));
    }
    return true;
}

} // namespace

int main()
{
    const std::string load_before = load_average();
    const bool measured = measure(20) && measure(5);
    std::printf("load average before / after                  %s / %s\n", load_before.c_str(),
                load_average().c_str());
    return measured ? 0 : 1;
}
