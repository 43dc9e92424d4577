#include "player/video/video_player.h"

#include "player/sync/media_clock.h"
#include "player/video/picture_sink.h"
#include "player/video/presentation_rule.h"

#include <chrono>
#include <cstdio>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

bool side_in_bounds(int side)
{
    return side >= 1 && side <= Video_Player::max_side;
}

} // namespace

Video_Player::Video_Player(Picture_Sink* screen, Media_Clock* clock)
    : shown_source(av_frame_alloc()), screen(screen), clock(clock)
{
    for (AVFrame*& source : slot_sources)
        source = av_frame_alloc();
    thread = std::thread([this] { thread_main(); });
}

Video_Player::~Video_Player()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        changed.notify_all();
    }
    thread.join();
    for (AVFrame*& source : slot_sources)
        av_frame_free(&source);
    av_frame_free(&shown_source);
}

bool Video_Player::open(int width, int height, int pixel_format)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (is_open || !side_in_bounds(width) || !side_in_bounds(height))
        return false;
    source_width = width;
    source_height = height;
    source_format = pixel_format;
    if (output_width == 0 || output_height == 0) {
        output_width = width;
        output_height = height;
    }
    frames_presented = frames_dropped = 0;
    drawn_since_open = false;
    empty_queue();
    forget_shown();
    if (!rebuild())
        return false;
    is_open = true;
    return true;
}

void Video_Player::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    is_open = false;
    for (std::vector<std::uint8_t>& slot : slots)
        std::vector<std::uint8_t>().swap(slot);
    scaler.reset();
    converting = false;
    frames_presented = frames_dropped = 0;
    empty_queue();
    forget_shown();
}

bool Video_Player::set_output_size(int width, int height)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!side_in_bounds(width) || !side_in_bounds(height))
        return false;
    // The same size again keeps the queued pictures: every state report
    // lays the player out again at the size it already has.
    if (is_open && converting && width == output_width && height == output_height)
        return true;
    output_width = width;
    output_height = height;
    if (!is_open)
        return true;
    if (!rebuild()) {
        empty_queue();
        return false;
    }
    convert_kept_pictures();
    return true;
}

void Video_Player::convert_kept_pictures()
{
    for (int i = 0; i < queued.load(); ++i) {
        const int slot = (write_index - queued.load() + i + queue_size) % queue_size;
        scaler.scale(slot_sources[slot], slots[slot].data(), output_width, output_height);
    }
    // The picture on the screen, at once: a paused player shows no other.
    if (!shown_source->buf[0])
        return;
    std::vector<std::uint8_t> still(slots[0].size());
    if (scaler.scale(shown_source, still.data(), output_width, output_height))
        screen->draw_picture(still.data(), output_width, output_height, false);
}

bool Video_Player::rebuild()
{
    const std::size_t bytes = static_cast<std::size_t>(output_width) * output_height * 3;
    for (std::vector<std::uint8_t>& slot : slots)
        slot.assign(bytes, 0);
    converting = scaler.prepare(source_width, source_height, source_format, output_width, output_height);
    if (converting)
        return true;
    std::fputs("Cannot initialize the conversion context\n", stderr);
    std::fflush(stderr);
    return false;
}

void Video_Player::empty_queue()
{
    for (AVFrame* source : slot_sources)
        av_frame_unref(source);
    queued.store(0);
    write_index = 0;
    ++queue_generation;
    changed.notify_all();
}

void Video_Player::forget_shown()
{
    av_frame_unref(shown_source);
}

bool Video_Player::push_picture(const AVFrame* picture, int pts_ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !is_open || quitting || queued.load() < queue_size; });
    if (!is_open || quitting)
        return false;
    if (!side_in_bounds(picture->width) || !side_in_bounds(picture->height))
        return true;
    if (!scaler.scale(picture, slots[write_index].data(), output_width, output_height)
        || av_frame_ref(slot_sources[write_index], picture) < 0)
        return true;
    slot_pts[write_index] = pts_ms;
    write_index = (write_index + 1) % queue_size;
    queued.store(queued.load() + 1);
    changed.notify_all();
    return true;
}

void Video_Player::retime()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++clock_generation;
    changed.notify_all();
}

int Video_Player::get_frames_presented()
{
    std::lock_guard<std::mutex> lock(mutex);
    return frames_presented;
}

int Video_Player::get_frames_dropped()
{
    std::lock_guard<std::mutex> lock(mutex);
    return frames_dropped;
}

void Video_Player::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return quitting || queued.load() > 0; });
        if (quitting)
            return;
        const unsigned generation = queue_generation;
        const int slot = (write_index - queued.load() + queue_size) % queue_size;
        present(slot, lock);
        // A close during the presentation emptied the queue.
        if (generation == queue_generation && queued.load() > 0) {
            av_frame_unref(slot_sources[slot]);
            queued.store(queued.load() - 1);
        }
        changed.notify_all();
    }
}

void Video_Player::present(int slot, std::unique_lock<std::mutex>& lock)
{
    const unsigned generation = queue_generation;
    const std::int64_t pts = slot_pts[slot];
    for (int waits = 0;; ++waits) {
        if (clock->is_paused()) {
            if (!wait_while_paused(generation, lock))
                return;
            waits = -1; // timed afresh against the resumed clock
            continue;
        }
        const Presentation_Step step = next_presentation_step(pts - clock->presentation_ms(), waits);
        if (step.action == Presentation_Action::drop) {
            ++frames_dropped;
            ++frames_presented;
            return;
        }
        if (step.action == Presentation_Action::draw)
            break;
        // Waits release the lock and end early on close or quit; a jump of
        // the clock times the picture afresh.
        const unsigned clock_seen = clock_generation;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.wait_ms);
        changed.wait_until(lock, deadline, [&] {
            return quitting || generation != queue_generation || clock_seen != clock_generation;
        });
        if (quitting || generation != queue_generation)
            return;
        if (clock_seen != clock_generation)
            waits = -1;
    }
    // The first picture drawn since open replaces whatever the screen showed,
    // also when earlier ones were dropped.
    screen->draw_picture(slots[slot].data(), output_width, output_height, !drawn_since_open);
    drawn_since_open = true;
    av_frame_unref(shown_source);
    av_frame_move_ref(shown_source, slot_sources[slot]);
    ++frames_presented;
}

bool Video_Player::wait_while_paused(unsigned generation, std::unique_lock<std::mutex>& lock)
{
    // A resume says so through retime().
    const unsigned clock_seen = clock_generation;
    changed.wait(lock, [&] {
        return quitting || generation != queue_generation || clock_seen != clock_generation
            || !clock->is_paused();
    });
    return !quitting && generation == queue_generation;
}
