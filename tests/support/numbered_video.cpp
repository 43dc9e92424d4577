#include "tests/support/numbered_video.h"

#include "player/playback/playback_engine.h"
#include "player/sync/media_clock.h"
#include "player/video/picture_sink.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// The picture number's bits: two rows of eight stripes 40 pixels wide,
// the low bits above.
constexpr int stripes = 8;
constexpr int rows = 2;

std::string seconds_text(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Of a layout's pictures (numbered from 0 at pictures_from): which are
// written, as the select filter's expression over their number n, and how
// many. Empty: all of them.
struct Written_Pictures {
    std::string expression;
    int count = 0;
};

Written_Pictures written_pictures(const Numbered_Layout& layout)
{
    const int made = static_cast<int>((layout.seconds - layout.pictures_from) * layout.frame_rate + 0.5);
    const auto number_at = [&](double seconds) {
        return static_cast<int>((seconds - layout.pictures_from) * layout.frame_rate + 0.5);
    };
    const bool gap = layout.pictures_gap_to > layout.pictures_gap_from;
    const int gap_from = gap ? number_at(layout.pictures_gap_from) : 0;
    const int gap_to = gap ? number_at(layout.pictures_gap_to) : 0;
    const int every = std::max(layout.one_picture_in, 1);
    Written_Pictures written;
    for (int n = 0; n < made; ++n)
        written.count += n % every == 0 && (n < gap_from || n >= gap_to);
    std::vector<std::string> terms;
    if (every > 1)
        terms.push_back("not(mod(n," + std::to_string(every) + "))");
    if (gap)
        terms.push_back("(lt(n," + std::to_string(gap_from) + ")+gte(n," + std::to_string(gap_to) + "))");
    for (const std::string& term : terms)
        written.expression += (written.expression.empty() ? "" : "*") + term;
    return written;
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

// Reads a clock every millisecond from its making until stopped, on a
// thread of its own, and counts each reading lower than the one before and
// how long the readings stood still.
class Clock_Sampler {
public:
    explicit Clock_Sampler(Media_Clock& clock,
                           std::chrono::milliseconds long_stand = std::chrono::milliseconds(long_stand_ms))
        : clock(clock), long_stand(long_stand), thread([this] { run(); })
    {
    }
    ~Clock_Sampler() { stop(); }

    Clock_Readings stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
        return readings;
    }

private:
    using Wall = std::chrono::steady_clock;

    void run()
    {
        std::int64_t previous = clock.presentation_ms();
        readings.reads = 1;
        bool moved = false;
        // Just after the reading that first gave `previous`.
        Wall::time_point stand_from{};
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The wall read on both sides: a stand measured from the one
            // after to the one before is one the clock surely stood.
            const Wall::time_point before = Wall::now();
            const std::int64_t now = clock.presentation_ms();
            const Wall::time_point after = Wall::now();
            ++readings.reads;
            if (now < previous) {
                if (readings.steps_back++ == 0) {
                    readings.first_back_from_ms = previous;
                    readings.first_back_to_ms = now;
                }
                readings.largest_step_back_ms = std::max(readings.largest_step_back_ms, previous - now);
            }
            if (now != previous) {
                moved = true;
                stand_from = after;
            } else if (moved) {
                note_stand(now, before - stand_from);
            }
            previous = now;
        }
    }

    void note_stand(std::int64_t at_ms, Wall::duration lasted)
    {
        const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count();
        if (ms > readings.longest_stand_ms) {
            readings.longest_stand_ms = ms;
            readings.longest_stand_at_ms = at_ms;
        }
        if (!long_stand_seen && ms >= long_stand.count()) {
            long_stand_seen = true;
            readings.first_long_stand_at_ms = at_ms;
        }
    }

    Media_Clock& clock;
    const std::chrono::milliseconds long_stand;
    bool long_stand_seen = false; // the thread's
    std::atomic<bool> running{true};
    Clock_Readings readings; // the thread's until it is joined
    std::thread thread;      // last: started once the rest is made
};

} // namespace

int picture_number(const std::uint8_t* rgb, int width, int height)
{
    int number = 0;
    for (int row = 0; row < rows; ++row) {
        const int y = (row * 120 + 60) * height / 240;
        for (int stripe = 0; stripe < stripes; ++stripe) {
            const int x = (stripe * 40 + 20) * width / 320;
            const std::uint8_t* pixel = rgb + (static_cast<size_t>(y) * width + x) * 3;
            if (pixel[1] > 128)
                number |= 1 << (row * stripes + stripe);
        }
    }
    return number;
}

void Numbered_Screen::draw_picture(const std::uint8_t* pixels, int width, int height, bool)
{
    const int number = picture_number(pixels, width, height);
    const std::int64_t now = clock->presentation_ms();
    // Far out is far out: not wrapped into the range of an int.
    const auto ahead = static_cast<int>(std::clamp<std::int64_t>(picture_time_ms(number, start_ms, frame_rate) - now,
                                                                 INT_MIN, INT_MAX));
    std::lock_guard<std::mutex> lock(mutex);
    shown.push_back({number, now, ahead, width, height});
}

std::vector<Shown_Picture> Numbered_Screen::pictures()
{
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
}

Numbered_Video make_numbered_video(const std::string& path, const Numbered_Layout& layout)
{
    const double picture_seconds = layout.seconds - layout.pictures_from;
    std::string pictures = "color=c=black:s=320x240:r=" + std::to_string(layout.frame_rate)
        + ":d=" + seconds_text(picture_seconds)
        + ",geq=lum='if(bitand(N+" + std::to_string(layout.first_number)
        + ",pow(2,floor(X/40)+8*floor(Y/120))),235,16)':cb=128:cr=128";
    // Numbered first, then left out, their times kept: the stream has no
    // picture there.
    const Written_Pictures written = written_pictures(layout);
    if (!written.expression.empty())
        pictures += ",select='" + written.expression + "'";
    std::string sound = "sine=frequency=" + std::to_string(numbered_tone_hz) + ":sample_rate=44100:duration="
        + seconds_text(layout.sound_to - layout.sound_from);
    // Frames dropped, their times kept: the stream has no sound there.
    if (layout.gap_to > layout.gap_from)
        sound += ",aselect='not(between(t," + seconds_text(layout.gap_from - layout.sound_from) + ","
            + seconds_text(layout.gap_to - layout.sound_from) + "))'";
    std::vector<std::string> arguments = {"-itsoffset", seconds_text(layout.pictures_from), "-f", "lavfi",
                                          "-i", pictures, "-itsoffset", seconds_text(layout.sound_from),
                                          "-f", "lavfi", "-i", sound};
    if (layout.codec == Numbered_Codec::h264_b_frames) {
        // A fixed pattern, not the encoder's choice, so that B-frames are
        // there whatever the pictures; the quality keeps the stripes'
        // edges clean.
        arguments.insert(arguments.end(),
                         {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "18", "-bf", "3", "-g",
                          std::to_string(layout.frame_rate), "-x264-params", "b-adapt=0:scenecut=0"});
    } else {
        arguments.insert(arguments.end(), {"-c:v", "flv", "-b:v", "800k"});
    }
    arguments.insert(arguments.end(), {"-c:a", "libmp3lame", "-ar", "44100", "-ac", "2", "-f", "flv", path});
    Program_Result made = run_ffmpeg(arguments);
    Numbered_Video video;
    if (made.exit_code == 0) {
        video.path = path;
        video.pictures = written.count;
        video.frame_rate = layout.frame_rate;
        video.first_number = layout.first_number;
        video.start_ms = first_picture_ms(path);
    }
    return video;
}

int first_picture_ms(const std::string& path)
{
    // The stamps as the file has them: FFmpeg by default takes stamps far
    // below the first one read for stamps past a wrap of 32 bits, so that
    // pictures stamped from 0 after sound stamped from an hour would start
    // 2^32 ms on.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "correct_ts_overflow", "0", 0);
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return -1;
    int start = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->start_time != AV_NOPTS_VALUE) {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* stream = format->streams[i];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && stream->start_time != AV_NOPTS_VALUE)
                start = static_cast<int>(
                    av_rescale_q(stream->start_time, stream->time_base, AVRational{1, 1000})
                    - av_rescale_q(format->start_time, AV_TIME_BASE_Q, AVRational{1, 1000}));
        }
    }
    avformat_close_input(&format);
    return start;
}

namespace {

// Every frame of the file's first stream of `type`, decoded in the order
// they are shown (those the decoder holds back too), handed to `take`,
// which says whether to go on. False when it cannot all be decoded.
bool decode_every_frame(const std::string& path, AVMediaType type, const std::function<bool(AVFrame*)>& take)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    const int index = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, type, -1, -1, &codec, 0)
        : -1;
    AVCodecContext* decoder = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoding = decoder && packet && frame
        && avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) >= 0
        && avcodec_open2(decoder, codec, nullptr) >= 0;
    // Every frame the decoder has for what it was given; false on an error.
    const auto take_frames = [&] {
        int got;
        while ((got = avcodec_receive_frame(decoder, frame)) >= 0) {
            const bool going_on = take(frame);
            av_frame_unref(frame);
            if (!going_on)
                return false;
        }
        return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
    };
    while (decoding && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index)
            decoding = avcodec_send_packet(decoder, packet) >= 0 && take_frames();
        av_packet_unref(packet);
    }
    // What the decoder still holds: with B-frames, a few pictures.
    decoding = decoding && avcodec_send_packet(decoder, nullptr) >= 0 && take_frames();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return decoding;
}

} // namespace

double decoded_sound_ms(const std::string& path)
{
    std::int64_t samples = 0;
    int rate = 0;
    const bool decoded = decode_every_frame(path, AVMEDIA_TYPE_AUDIO, [&](AVFrame* frame) {
        samples += frame->nb_samples;
        rate = frame->sample_rate;
        return true;
    });
    return decoded && rate > 0 ? samples * 1000.0 / rate : -1;
}

std::vector<int> decoded_picture_numbers(const std::string& path)
{
    std::vector<int> numbers;
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> rgb;
    const bool decoded = decode_every_frame(path, AVMEDIA_TYPE_VIDEO, [&](AVFrame* frame) {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (!scaler)
            return false;
        rgb.resize(static_cast<std::size_t>(frame->width) * frame->height * 3);
        std::uint8_t* planes[4] = {rgb.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {frame->width * 3, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        numbers.push_back(picture_number(rgb.data(), frame->width, frame->height));
        return true;
    });
    sws_freeContext(scaler);
    if (!decoded)
        numbers.clear();
    return numbers;
}

int picture_time_ms(int number, int start_ms, int frame_rate)
{
    return start_ms + (number * 1000 + frame_rate / 2) / frame_rate;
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
    return play_numbered_address(video, "file:///" + video.path, limit);
}

Numbered_Play play_numbered_address(const Numbered_Video& video, const std::string& address,
                                    std::chrono::seconds limit)
{
    Numbered_Screen screen(video.start_ms, video.frame_rate);
    Report_Log log;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine = std::make_unique<Playback_Engine>(&screen, log.reports());
    screen.watch(&engine->audio());
    engine->audio().activate();

    Numbered_Play play;
    play.generation = engine->request_play(address);
    Clock_Sampler sampler(engine->audio());
    play.ended = log.wait_ended(limit);
    play.clock = sampler.stop();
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
