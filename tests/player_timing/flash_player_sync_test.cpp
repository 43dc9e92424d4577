// Pictures against sound: the panel's engine plays a file whose pictures
// carry their own number, and every picture shown is checked against the
// sound being heard at the moment it is drawn.

#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "tests/support/flash_player_fixture.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int frame_rate = 30;
constexpr int seconds = 3;
constexpr int stripes = 8; // bits of the picture number, 40 pixels each

// 320x240 at 30 pictures a second: picture N shows N in binary as black
// and white stripes, lowest bit on the left. Sound: mp3, 44100 Hz stereo.
std::string numbered_video()
{
    static const std::string path = [] {
        static Temp_Dir directory;
        const std::string file = directory / "numbered.flv";
        const std::string pictures = "color=c=black:s=320x240:r=" + std::to_string(frame_rate)
            + ":d=" + std::to_string(seconds)
            + ",geq=lum='if(bitand(N,pow(2,floor(X/40))),235,16)':cb=128:cr=128";
        const std::string sound = "sine=frequency=440:sample_rate=44100:duration="
            + std::to_string(seconds);
        Program_Result made = run_ffmpeg({"-f", "lavfi", "-i", pictures, "-f", "lavfi", "-i",
                                          sound, "-c:v", "flv", "-b:v", "800k", "-c:a",
                                          "libmp3lame", "-ar", "44100", "-ac", "2", "-f", "flv",
                                          file});
        return made.exit_code == 0 ? file : std::string();
    }();
    return path;
}

// When the file's pictures start, in ms: not 0 when the muxer shifted every
// stream by the mp3 encoder's priming samples.
int video_start_ms(const std::string& file)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        return -1;
    int start = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* stream = format->streams[i];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                start = static_cast<int>(
                    av_rescale_q(stream->start_time, stream->time_base, AVRational{1, 1000}));
        }
    }
    avformat_close_input(&format);
    return start;
}

// The picture's time as the file carries it, in milliseconds.
int picture_time_ms(int number, int start_ms)
{
    return start_ms + (number * 1000 + frame_rate / 2) / frame_rate;
}

struct Shown_Picture {
    int number;
    int clock_ms;
};

// Reads each picture's number and the clock when it is drawn.
class Numbered_Screen : public Picture_Sink {
public:
    void watch(Audio_Player* clock) { this->clock = clock; }

    void draw_picture(const std::uint8_t* pixels, int width, int height, bool) override
    {
        int number = 0;
        for (int bit = 0; bit < stripes; ++bit) {
            const int x = (bit * 40 + 20) * width / 320;
            const std::uint8_t* pixel = pixels + (static_cast<size_t>(height / 2) * width + x) * 3;
            if (pixel[1] > 128)
                number |= 1 << bit;
        }
        const int now = clock->presentation_ms();
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back({number, now});
    }

    std::vector<Shown_Picture> pictures()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return shown;
    }

private:
    Audio_Player* clock = nullptr;
    std::mutex mutex;
    std::vector<Shown_Picture> shown;
};

// Waits for the engine's own reports.
struct Report_Log {
    std::mutex mutex;
    std::condition_variable changed;
    int playing = 0;
    std::vector<std::uint64_t> ended;

    Playback_Engine::Reports reports()
    {
        Playback_Engine::Reports made;
        made.opened = [this](bool) {
            std::lock_guard<std::mutex> lock(mutex);
            ++playing;
            changed.notify_all();
        };
        made.ended = [this](std::uint64_t generation) {
            std::lock_guard<std::mutex> lock(mutex);
            ended.push_back(generation);
            changed.notify_all();
        };
        return made;
    }

    bool wait_ended(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [this] { return !ended.empty(); });
    }
};

TEST(Flash_Player_Sync, PicturesFollowTheSoundAndNearlyAllAreShown)
{
    const std::string video = numbered_video();
    ASSERT_FALSE(video.empty());
    const int start_ms = video_start_ms(video);
    ASSERT_GE(start_ms, 0);
    Numbered_Screen screen;
    Report_Log log;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine_owner = std::make_unique<Playback_Engine>(&screen, log.reports());
    Playback_Engine& engine = *engine_owner;
    screen.watch(&engine.audio());

    const std::uint64_t generation = engine.request_play(file_url(video));
    ASSERT_TRUE(log.wait_ended(std::chrono::seconds(seconds + 10)));
    const std::vector<Shown_Picture> shown = screen.pictures();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(log.playing, 1);
    EXPECT_EQ(log.ended, std::vector<std::uint64_t>{generation});
    // The play has ended by itself, yet not been stopped: still counted.
    const int presented = engine.video().get_frames_presented();
    const int dropped = engine.video().get_frames_dropped();
    engine.stop();

    const int total = frame_rate * seconds;
    std::set<int> numbers;
    int in_time = 0;
    int previous = -1;
    for (const Shown_Picture& picture : shown) {
        const int ahead = picture_time_ms(picture.number, start_ms) - picture.clock_ms;
        std::printf("picture %3d at %5d ms, clock %5d ms: %+d ms\n", picture.number,
                    picture_time_ms(picture.number, start_ms), picture.clock_ms, ahead);
        EXPECT_GT(picture.number, previous) << "pictures are shown in their order";
        previous = picture.number;
        numbers.insert(picture.number);
        in_time += ahead >= -10 && ahead <= 20;
    }
    const auto share = [&](int count) { return 100.0 * count / static_cast<double>(shown.size()); };
    std::printf("shown %zu of %d; within [-10, +20] ms: %.1f%%; dropped %d of %d presented "
                "(%.1f%%)\n",
                shown.size(), total, share(in_time), dropped, presented,
                presented ? 100.0 * dropped / presented : 0.0);
    EXPECT_LT(*numbers.rbegin(), total);
    EXPECT_GE(numbers.size() * 100, static_cast<size_t>(total) * 95);
    EXPECT_GE(share(in_time), 95.0);
}

} // namespace
