// Decoding and scaling a 640x360 Sorenson video through the player's engine
// (presentation never waiting), beside the ffmpeg tool doing the same work
// on the same file. Prints the CPU seconds of both and their ratio.

#include "player/sync/media_clock.h"
#include "player/video/picture_sink.h"
#include "player/video/video_decoder.h"
#include "player/video/video_player.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

// The process environment, handed to posix_spawnp so the ffmpeg child inherits this process's
// variables, including the PATH it is looked up by.
extern char** environ;

namespace {

// Picture sink that throws the pixels away and only counts pictures drawn; the count sits behind
// the mutex so that draw_picture, count and wait_for may run on different threads.
class Counting_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t*, int, int, bool) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++drawn;
        // Wakes any wait_for so it rechecks the count after every picture.
        changed.notify_all();
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return drawn;
    }
    void wait_for(int wanted)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers spurious wakeups and returns at once when the count already reached
        // `wanted`.
        changed.wait(lock, [&] { return drawn >= wanted; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int drawn = 0;
};

// Stands at the time of the picture about to be shown: none waits, none is
// dropped.
class Picture_Time_Clock : public Media_Clock {
public:
    // Keeps references only: `times` and `screen` must outlive the clock, as they do in
    // engine_cpu_seconds.
    Picture_Time_Clock(const std::vector<int>& times, Counting_Screen& screen)
        : times(times), screen(screen)
    {
    }
    std::int64_t presentation_ms() override
    {
        // The number of pictures drawn so far is the index of the next one, so its own time is
        // reported as the present and it is due at once; after the last, the index is clamped:
        // with 500 times and 500 drawn it returns times[499]. `times` must not be empty, which
        // main checks before any run.
        const std::size_t shown = static_cast<std::size_t>(screen.count());
        return times[std::min(shown, times.size() - 1)];
    }

private:
    const std::vector<int>& times;
    Counting_Screen& screen;
};

double process_cpu_seconds()
{
    timespec now{};
    // The process CPU clock sums every thread of this process, so work done by the player or
    // decoder on their own threads counts too.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Runs a program to its end, its output discarded; its CPU seconds, or a
// negative number when it fails.
double child_cpu_seconds(std::vector<std::string> arguments)
{
    // The pointers point into `arguments`, taken by value so its strings live until the child has
    // been spawned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawnp needs the argument list ended by a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child's standard output goes to /dev/null; its standard error stays with this
    // process's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return -1;
    int status = 0;
    rusage usage{};
    // A wait error, an end by signal or a nonzero exit status all count as failure.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // User plus system time of the child from wait4's usage: 1 s 500000 µs user and 0 s 250000 µs
    // system give 1.75.
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
}

// Rescaled time of every video packet, one per packet in file order; empty when the file does not
// open.
std::vector<int> video_times_ms(const std::string& path)
{
    std::vector<int> times;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return times;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        const AVStream* stream = format->streams[packet->stream_index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            times.push_back(static_cast<int>(av_rescale_q(packet->pts, stream->time_base, {1, 1000})));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return times;
}

// CPU seconds of the engine demuxing, decoding, scaling and presenting the
// file; negative on failure.
double engine_cpu_seconds(const std::string& path, const std::vector<int>& times)
{
    Counting_Screen screen;
    Picture_Time_Clock clock(times, screen);
    Video_Player player(&screen, &clock);
    Video_Decoder decoder(&player);
    // The clock starts before the file is opened, so opening and stream probing count toward the
    // engine's time.
    const double start = process_cpu_seconds();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return -1;
    }
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The player is opened with the decoder's size and format, so the short-circuit keeps it from
    // opening unless the decoder did.
    if (video < 0 || !decoder.open(format->streams[video])
        || !player.open(decoder.get_width(), decoder.get_height(), decoder.get_pixel_format())) {
        avformat_close_input(&format);
        return -1;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video)
            decoder.push_packet(packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // Reading ends before presentation does; the wait lasts until as many pictures were drawn as
    // video packets were counted.
    screen.wait_for(static_cast<int>(times.size()));
    const double seconds = process_cpu_seconds() - start;
    // Closing comes after the reading so that teardown is left out of the time.
    player.close();
    decoder.close();
    avformat_close_input(&format);
    return seconds;
}

} // namespace

int main()
{
    // mkdtemp overwrites the XXXXXX in place, so `folder` holds the created path afterwards.
    char folder[] = "/tmp/decode_scale-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/video.flv";
    // A 20 s test pattern at 25 frames per second and 640x360, encoded as flv at 800k: 500
    // pictures.
    if (child_cpu_seconds({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc=size=640x360:rate=25:duration=20", "-c:v", "flv", "-b:v",
                           "800k", "-f", "flv", path})
        < 0) {
        std::fprintf(stderr, "could not make %s with ffmpeg\n", path.c_str());
        return 1;
    }
    const std::vector<int> times = video_times_ms(path);
    if (times.empty()) {
        std::fprintf(stderr, "no pictures in %s\n", path.c_str());
        return 1;
    }

    // Best of three runs each, alternating.
    double engine = 1e9;
    // Starting at 1e9 lets the first run's figure win the min.
    double tool = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double ours = engine_cpu_seconds(path, times);
        // ffmpeg on one thread, decoding, scaling bicubic to the same size in rgb24, the null
        // muxer discarding the output.
        const double theirs = child_cpu_seconds({"ffmpeg", "-nostdin", "-v", "error", "-threads", "1",
                                                 "-i", path, "-vf",
                                                 "scale=640:360:flags=bicubic,format=rgb24",
                                                 "-f", "null", "-"});
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        engine = std::min(engine, ours);
        tool = std::min(tool, theirs);
    }
    // The file goes first, since rmdir removes only empty directories.
    std::remove(path.c_str());
    rmdir(folder);

    std::printf("decode_scale: %zu pictures 640x360 flv1 -> rgb24 bicubic\n", times.size());
    std::printf("  engine (decoder + video player)  %.3f s CPU\n", engine);
    std::printf("  ffmpeg -threads 1 ... -f null    %.3f s CPU\n", tool);
    // Engine seconds over ffmpeg seconds: 1.8 against 1.5 prints 1.20, the goal's edge.
    std::printf("  ratio engine/ffmpeg              %.2f (goal: at most 1.20)\n", engine / tool);
    return 0;
}
