/*
 * Runs a present thread that takes decoded pictures from a five-slot ring filled by the decoder
 * thread, times each against the media clock, converts it to RGB24 at the output size and hands it
 * to the picture sink. One mutex guards the shared state and one condition variable wakes both
 * sides. Two generation counters let waits and unlocked conversions notice that the queue was
 * emptied or the clock jumped. The shown picture's decoded source is kept so a new size can draw
 * it again, also while paused.
 */
#include "player/video/video_player.h"

#include "player/sync/media_clock.h"
#include "player/video/picture_sink.h"
#include "player/video/presentation_rule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// Sizes must lie in 1..max_side; zero and negatives are out.
bool side_in_bounds(int side)
{
    return side >= 1 && side <= Video_Player::max_side;
}

} // namespace

Video_Player::Video_Player(Picture_Sink* screen, Media_Clock* clock)
    : shown_source(av_frame_alloc()), screen(screen), clock(clock),
      working(av_frame_alloc()), still(av_frame_alloc())
{
    for (AVFrame*& source : slot_sources)
        source = av_frame_alloc();
    // Started only after every frame is allocated, since thread_main may use them at once.
    thread = std::thread([this] { thread_main(); });
}

Video_Player::~Video_Player()
{
    {
        // Set under the mutex so a waiter cannot miss it between testing its predicate and
        // sleeping.
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        changed.notify_all();
    }
    thread.join();
    // Freed only after the join, once the present thread can no longer touch them.
    for (AVFrame*& source : slot_sources)
        av_frame_free(&source);
    av_frame_free(&shown_source);
    av_frame_free(&working);
    av_frame_free(&still);
}

bool Video_Player::open(int width, int height, int pixel_format)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (is_open || !side_in_bounds(width) || !side_in_bounds(height))
        return false;
    // Zero means no size was set yet, so the first open adopts the source size; later opens keep
    // the size in place.
    if (output_width == 0 || output_height == 0) {
        output_width = width;
        output_height = height;
    }
    // The present thread's conversion is its own: this one only tells
    // whether the stream's pictures can be converted at all.
    Rgb_Scaler probe;
    if (!probe.prepare(width, height, pixel_format, output_width, output_height)) {
        std::fputs("Cannot initialize the conversion context\n", stderr);
        std::fflush(stderr);
        return false;
    }
    frames_presented = frames_dropped = 0;
    drawn_since_open = false;
    input_end = no_end;
    empty_queue();
    av_frame_unref(shown_source);
    is_open = true;
    return true;
}

void Video_Player::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Emptying the queue and notifying releases a push_picture waiting for a slot, which then sees
    // is_open false, and ends any wait in present through the new queue generation.
    is_open = false;
    frames_presented = frames_dropped = 0;
    empty_queue();
    av_frame_unref(shown_source);
}

bool Video_Player::set_output_size(int width, int height)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!side_in_bounds(width) || !side_in_bounds(height))
        return false;
    output_width = width;
    output_height = height;
    changed.notify_all();
    return true;
}

// Runs under the mutex; previous_due is forgotten so the next stream's first picture is not held
// back to the last one's time.
void Video_Player::empty_queue()
{
    for (AVFrame* source : slot_sources)
        av_frame_unref(source);
    queued.store(0);
    write_index = 0;
    previous_due = no_end;
    ++queue_generation;
    changed.notify_all();
}

bool Video_Player::push_picture(const AVFrame* picture, std::int64_t pts_ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    // Blocks while all five slots are full; the present thread's notify after each picture it
    // consumes, a close or the destructor wakes it.
    changed.wait(lock, [this] { return !is_open || quitting || queued.load() < queue_size; });
    if (!is_open || quitting)
        return false;
    // A picture of an out-of-range size, or one whose reference fails, is not queued but is still
    // reported as taken.
    if (!side_in_bounds(picture->width) || !side_in_bounds(picture->height)
        || av_frame_ref(slot_sources[write_index], picture) < 0)
        return true;
    slot_pts[write_index] = pts_ms;
    write_index = (write_index + 1) % queue_size;
    // Every writer holds the mutex, so a plain load and store stand in for an atomic increment;
    // the atomic serves lock-free readers.
    queued.store(queued.load() + 1);
    changed.notify_all();
    return true;
}

void Video_Player::retime()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Bumping the generation ends a wait in present or wait_while_paused, which then times the
    // picture afresh.
    ++clock_generation;
    changed.notify_all();
}

void Video_Player::set_input_end(std::int64_t ms)
{
    std::lock_guard<std::mutex> lock(mutex);
    input_end = ms;
    changed.notify_all();
}

std::int64_t Video_Player::due_time(int slot) const
{
    std::int64_t due = slot_pts[slot];
    // The next picture's time counts only when one is queued behind this slot. Example: own 100,
    // next 80, previous 90 gives max(min(100, 80), 90) = 90.
    if (queued.load() > 1)
        due = std::min(due, slot_pts[(slot + 1) % queue_size]);
    if (input_end != no_end)
        due = std::min(due, input_end);
    if (previous_due != no_end)
        due = std::max(due, previous_due);
    return due;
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

bool Video_Player::convert(const AVFrame* source, unsigned generation, std::unique_lock<std::mutex>& lock)
{
    // Copied under the lock: a resize during the unlocked scaling makes converted_at_output_size
    // fail, so present converts again.
    const int width = output_width;
    const int height = output_height;
    lock.unlock();
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const bool converted = scaler.scale(source, rgb.data(), width, height);
    lock.lock();
    rgb_width = converted ? width : 0;
    rgb_height = converted ? height : 0;
    // After a close or quit the conversion is discarded and the caller gives up.
    return converted && !quitting && generation == queue_generation;
}

bool Video_Player::converted_at_output_size() const
{
    return rgb_width == output_width && rgb_height == output_height;
}

bool Video_Player::shown_needs_redraw() const
{
    // Only while open with a shown picture (buf[0] set) drawn at a size other than the current
    // output size.
    return is_open && shown_source->buf[0]
        && (shown_width != output_width || shown_height != output_height);
}

void Video_Player::redraw_shown(std::unique_lock<std::mutex>& lock)
{
    const unsigned generation = queue_generation;
    // Marked first, so a picture that cannot be converted is not tried
    // again and again.
    shown_width = output_width;
    shown_height = output_height;
    // still is a reference of its own, so a close emptying shown_source during the unlocked
    // conversion leaves it whole.
    if (av_frame_ref(still, shown_source) < 0)
        return;
    if (convert(still, generation, lock))
        screen->draw_picture(rgb.data(), rgb_width, rgb_height, false);
    av_frame_unref(still);
    // The RGB no longer holds the picture being presented.
    rgb_width = rgb_height = 0;
}

void Video_Player::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // A pending redraw is served before the next picture, so a resized still picture is drawn
        // again even with an empty queue.
        changed.wait(lock, [this] { return quitting || queued.load() > 0 || shown_needs_redraw(); });
        if (quitting)
            return;
        if (shown_needs_redraw()) {
            redraw_shown(lock);
            continue;
        }
        const unsigned generation = queue_generation;
        // The oldest queued slot: write_index 1 with 3 queued gives (1 - 3 + 5) % 5 = 3, then 4
        // and 0 follow.
        const int slot = (write_index - queued.load() + queue_size) % queue_size;
        present(slot, lock);
        // A close during the presentation emptied the queue.
        if (generation == queue_generation && queued.load() > 0) {
            av_frame_unref(slot_sources[slot]);
            queued.store(queued.load() - 1);
        }
        // Wakes a push_picture waiting for the slot just freed.
        changed.notify_all();
    }
}

void Video_Player::present(int slot, std::unique_lock<std::mutex>& lock)
{
    const unsigned generation = queue_generation;
    // working keeps its own reference, so a close that empties the slot during an unlocked
    // conversion leaves the picture being presented intact.
    av_frame_unref(working);
    if (av_frame_ref(working, slot_sources[slot]) < 0)
        return;
    // The last conversion belongs to another picture and must not be drawn for this one.
    rgb_width = rgb_height = 0;
    for (int waits = 0;; ++waits) {
        // A play paused before its first picture shows that picture.
        const bool paused = clock->is_paused();
        if (paused && drawn_since_open) {
            if (!wait_while_paused(generation, lock))
                return;
            // The increment brings this back to 0, so a picture found late after the pause may be
            // dropped.
            waits = -1; // timed afresh against the resumed clock
            continue;
        }
        const std::int64_t due = due_time(slot);
        // While paused only the first picture since open reaches here, and it is drawn whatever
        // its time.
        const Presentation_Step step = paused ? Presentation_Step{Presentation_Action::draw, 0}
                                              : next_presentation_step(due - clock->presentation_ms(), waits);
        if (step.action == Presentation_Action::drop) {
            // A dropped picture still bounds the next one's time and counts as presented.
            previous_due = due;
            ++frames_dropped;
            ++frames_presented;
            return;
        }
        if (!converted_at_output_size()) {
            // Converted, then timed again: the conversion took time.
            if (!convert(working, generation, lock))
                return;
            // With the loop's increment, waits stays the same: a conversion does not count as a
            // wait.
            --waits;
            continue;
        }
        if (step.action == Presentation_Action::draw) {
            previous_due = due;
            break;
        }
        // Waits release the lock and end early on close or quit; a jump of
        // the clock times the picture afresh, and so do a picture after it
        // or the input's end, which may say it is due sooner; a new size
        // draws the shown picture again at once.
        const unsigned clock_seen = clock_generation;
        const int queued_seen = queued.load();
        const std::int64_t end_seen = input_end;
        // At most longest_wait_ms, so the clock is read again even without any notify.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.wait_ms);
        changed.wait_until(lock, deadline, [&] {
            return quitting || generation != queue_generation || clock_seen != clock_generation
                || queued.load() != queued_seen || input_end != end_seen || shown_needs_redraw();
        });
        // A close or quit ends the presentation without drawing.
        if (quitting || generation != queue_generation)
            return;
        if (shown_needs_redraw()) {
            redraw_shown(lock);
            if (quitting || generation != queue_generation)
                return;
            // After a redraw or a clock jump the picture is timed as if fresh, so it may now be
            // dropped as late.
            waits = -1;
        } else if (clock_seen != clock_generation) {
            waits = -1;
        }
    }
    // The first picture drawn since open replaces whatever the screen showed,
    // also when earlier ones were dropped.
    screen->draw_picture(rgb.data(), rgb_width, rgb_height, !drawn_since_open);
    drawn_since_open = true;
    av_frame_unref(shown_source);
    // Moving the reference leaves working empty for the next picture and keeps the drawn source
    // for redraws.
    av_frame_move_ref(shown_source, working);
    // The drawn size lets shown_needs_redraw notice a later resize.
    shown_width = rgb_width;
    shown_height = rgb_height;
    ++frames_presented;
}

bool Video_Player::wait_while_paused(unsigned generation, std::unique_lock<std::mutex>& lock)
{
    for (;;) {
        // A resume says so through retime().
        const unsigned clock_seen = clock_generation;
        // Wakes on a resume seen through retime or through the clock itself, a new size, a close
        // or quit.
        changed.wait(lock, [&] {
            return quitting || generation != queue_generation || clock_seen != clock_generation
                || !clock->is_paused() || shown_needs_redraw();
        });
        if (quitting || generation != queue_generation)
            return false;
        // Nothing left to redraw means the clock resumed or jumped, so present times the picture
        // again.
        if (!shown_needs_redraw())
            return true;
        redraw_shown(lock);
    }
}
