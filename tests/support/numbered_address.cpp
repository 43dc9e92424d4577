#include "tests/support/numbered_address.h"

#include "player/playback/playback_engine.h"
#include "tests/support/ended_recorder.h"

#include <atomic>
#include <memory>

Numbered_Play play_numbered_address(const Numbered_Video& video, const std::string& address,
                                    std::chrono::seconds limit)
{
    Numbered_Screen screen(video.start_ms, video.frame_rate);
    Ended_Recorder recorder;
    std::atomic<int> opened{0};
    Playback_Engine::Reports reports = recorder.reports();
    reports.opened = [&opened](bool) { ++opened; };
    // On the heap: ThreadSanitizer cannot see a mutex on the stack end, so an
    // object later made at the same address would inherit its lock order.
    auto engine = std::make_unique<Playback_Engine>(&screen, reports);
    screen.watch(&engine->audio());
    engine->audio().activate();

    Numbered_Play play;
    play.generation = engine->request_play(address);
    play.ended = recorder.wait_for(play.generation, limit);
    // A play that ended by itself has been played out, yet not stopped: its
    // counts are final and still there.
    play.presented = engine->video().get_frames_presented();
    play.dropped = engine->video().get_frames_dropped();
    play.shown = screen.pictures();
    engine->stop();
    engine.reset();
    play.opened = opened.load();
    play.ended_generations = recorder.ended();
    return play;
}
