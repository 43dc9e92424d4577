#include "tests/support/numbered_video.h"

#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// The picture number's bits: two rows of eight stripes 40 pixels wide,
// the low bits above.
constexpr int stripes = 8;
constexpr int rows = 2;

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
int picture_time_ms(int number, int start_ms, int frame_rate)
{
    return start_ms + (number * 1000 + frame_rate / 2) / frame_rate;
}

std::string seconds_text(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// The engine's own reports, waited for.
struct Report_Log {
    std::mutex mutex;
    std::condition_variable changed;
    int opened = 0;
    std::vector<std::uint64_t> ended;

    Playback_Engine::Reports reports()
    {
        Playback_Engine::Reports made;
        made.opened = [this](bool) {
            std::lock_guard<std::mutex> lock(mutex);
            ++opened;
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

} // namespace

void Numbered_Screen::draw_picture(const std::uint8_t* pixels, int width, int height, bool)
{
    int number = 0;
    for (int row = 0; row < rows; ++row) {
        const int y = (row * 120 + 60) * height / 240;
        for (int stripe = 0; stripe < stripes; ++stripe) {
            const int x = (stripe * 40 + 20) * width / 320;
            const std::uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * 3;
            if (pixel[1] > 128)
                number |= 1 << (row * stripes + stripe);
        }
    }
    const int now = clock->presentation_ms();
    std::lock_guard<std::mutex> lock(mutex);
    shown.push_back({number, now, picture_time_ms(number, start_ms, frame_rate) - now, width, height});
}

std::vector<Shown_Picture> Numbered_Screen::pictures()
{
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
}

Numbered_Video make_numbered_video(const std::string& path, const Numbered_Layout& layout)
{
    const double picture_seconds = layout.seconds - layout.pictures_from;
    const std::string pictures = "color=c=black:s=320x240:r=" + std::to_string(layout.frame_rate)
        + ":d=" + seconds_text(picture_seconds)
        + ",geq=lum='if(bitand(N,pow(2,floor(X/40)+8*floor(Y/120))),235,16)':cb=128:cr=128";
    std::string sound = "sine=frequency=" + std::to_string(numbered_tone_hz) + ":sample_rate=44100:duration="
        + seconds_text(layout.sound_to - layout.sound_from);
    // Frames dropped, their times kept: the stream has no sound there.
    if (layout.gap_to > layout.gap_from)
        sound += ",aselect='not(between(t," + seconds_text(layout.gap_from - layout.sound_from) + ","
            + seconds_text(layout.gap_to - layout.sound_from) + "))'";
    Program_Result made = run_ffmpeg({"-itsoffset", seconds_text(layout.pictures_from), "-f", "lavfi",
                                      "-i", pictures, "-itsoffset", seconds_text(layout.sound_from),
                                      "-f", "lavfi", "-i", sound, "-c:v", "flv", "-b:v", "800k",
                                      "-c:a", "libmp3lame", "-ar", "44100", "-ac", "2", "-f", "flv",
                                      path});
    Numbered_Video video;
    if (made.exit_code == 0) {
        video.path = path;
        video.pictures = static_cast<int>(picture_seconds * layout.frame_rate + 0.5);
        video.frame_rate = layout.frame_rate;
        video.start_ms = video_start_ms(path);
    }
    return video;
}

const Numbered_Video& numbered_video()
{
    static const Numbered_Video video = [] {
        static Temp_Dir directory;
        return make_numbered_video(directory / "numbered.flv", Numbered_Layout());
    }();
    return video;
}

Numbered_Play play_numbered_video(const Numbered_Video& video, std::chrono::seconds limit)
{
    Numbered_Screen screen(video.start_ms, video.frame_rate);
    Report_Log log;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine = std::make_unique<Playback_Engine>(&screen, log.reports());
    screen.watch(&engine->audio());
    engine->audio().activate();

    Numbered_Play play;
    play.generation = engine->request_play("file:///" + video.path);
    play.ended = log.wait_ended(limit);
    // A play that ended by itself has been played out, yet not stopped: its
    // counts are final and still there.
    play.presented = engine->video().get_frames_presented();
    play.dropped = engine->video().get_frames_dropped();
    play.shown = screen.pictures();
    engine->stop();
    engine.reset();
    play.opened = log.opened;
    play.ended_generations = log.ended;
    return play;
}

bool shown_in_time(int ahead_ms)
{
    return ahead_ms >= -10 && ahead_ms <= 20;
}
