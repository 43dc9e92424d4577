/*
 * Makes heavy FLV files with ffmpeg and times how long a playback engine's stop() takes once
 * pictures have queued. make_heavy_video encodes to a side file, then rewrites its tags through
 * sound_stored_later and moves the first sound tag to just after the first picture. time_stop runs
 * one engine through request_play, an optional pause and a polling wait for the chosen moment, all
 * against one deadline. It then samples the queue and times stop() alone.
 */
#include "tests/support/stop_timing.h"

#include "player/playback/playback_engine.h"
#include "player/video/picture_sink.h"
#include "tests/support/flv_fixture.h"
#include "tests/support/flv_tags.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a play is looked at while it gets to its moment.
constexpr milliseconds poll{10};
// A paused play's read-ahead has filled once its queue has stood this long.
constexpr milliseconds filled_after{1000};

// Discards every picture, so decoding runs without anything being drawn.
class No_Screen : public Picture_Sink {
public:
    void draw_picture(const std::uint8_t*, int, int, bool) override {}
};

// True once the queue's byte count has stayed the same, and above zero, for filled_after; a count
// that keeps moving or stays at zero runs to the limit. Starting at -1 makes the first sample
// count as a change.
bool wait_until_filled(Playback_Engine& engine, Clock::time_point limit)
{
    std::int64_t queued = -1;
    Clock::time_point changed = Clock::now();
    while (Clock::now() < limit) {
        const std::int64_t now_queued = engine.pictures().queue().queued_bytes();
        if (now_queued != queued) {
            queued = now_queued;
            changed = Clock::now();
        } else if (queued > 0 && Clock::now() - changed >= filled_after) {
            return true;
        }
        std::this_thread::sleep_for(poll);
    }
    return false;
}

bool wait_for_play_time(Playback_Engine& engine, int play_ms, Clock::time_point limit)
{
    while (Clock::now() < limit) {
        if (engine.get_play_time() >= play_ms)
            return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

} // namespace

bool make_heavy_video(const std::string& path, int seconds, int sound_later_ms)
{
    const std::string made = path + ".made.flv";
    const std::string length = std::to_string(seconds);
    const Program_Result result = run_ffmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=" + length + ",noise=alls=12:allf=t",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + length, "-c:v", "flv",
         "-b:v", "5M", "-minrate", "5M", "-maxrate", "5M", "-bufsize", "5M", "-c:a", "libmp3lame", "-ar",
         "44100", "-ac", "2", "-f", "flv", made});
    if (result.exit_code != 0) {
        std::fprintf(stderr, "ffmpeg failed (%d): %s\n", result.exit_code, result.err.c_str());
        return false;
    }
    const Flv_Rewrite sound_later = sound_stored_later(sound_later_ms);
    const bool rewritten = rewrite_flv(made, path, [&](std::vector<Flv_Tag>& tags) {
        sound_later(tags);
        const auto is = [](Flv_Tag_Type type) { return [type](const Flv_Tag& tag) { return tag.type == type; }; };
        const auto first_sound = std::find_if(tags.begin(), tags.end(), is(Flv_Tag_Type::audio));
        const auto first_picture = std::find_if(tags.begin(), tags.end(), is(Flv_Tag_Type::video));
        // Nothing moves when either kind of tag is missing or the first sound already comes before
        // the first picture.
        if (first_sound == tags.end() || first_picture == tags.end() || first_sound < first_picture)
            return;
        const Flv_Tag sound = *first_sound;
        // Taken as an index because erase invalidates iterators; the sound sits after the picture,
        // so erasing it leaves this index valid. With the picture at 0 and the sound at 40, the
        // sound lands at 1.
        const std::ptrdiff_t after_picture = first_picture - tags.begin() + 1;
        tags.erase(first_sound);
        tags.insert(tags.begin() + after_picture, sound);
    });
    // The side file is removed whether or not the rewrite succeeded.
    std::remove(made.c_str());
    return rewritten;
}

Timed_Stop time_stop(const std::string& path, const Stop_Moment& moment, std::chrono::seconds limit)
{
    No_Screen screen;
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine = std::make_unique<Playback_Engine>(&screen, Playback_Engine::Reports());
    const Clock::time_point until = Clock::now() + limit;
    engine->request_play("file:///" + path);
    Timed_Stop timed;
    if (moment.paused) {
        // Still loading: the play opens paused.
        engine->pause();
        timed.reached = wait_until_filled(*engine, until);
    } else {
        timed.reached = wait_for_play_time(*engine, moment.play_ms, until);
    }
    // Read before stop(), so they describe the queue the stop starts from.
    timed.queued_bytes = engine->pictures().queue().queued_bytes();
    timed.queued_ms = engine->pictures().queue().queued_ms();
    const Clock::time_point started = Clock::now();
    engine->stop();
    timed.stop_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    // Destroyed only after the timing, so teardown is not counted in stop_ms.
    engine.reset();
    return timed;
}
