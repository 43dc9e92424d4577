#pragma once
// player/video: the picture path. Decoding, scaling to RGB, and presenting
// each picture at its time to the screen that shows it.
//
// Keeps up to five decoded pictures and shows each on its screen when the
// clock reaches its time (present thread), converted to RGB24 at the
// window's size on that thread, so a new size costs its caller nothing.
// Late pictures are dropped; while the clock is paused none is shown but the
// first of a play, which shows once it is decoded. The picture shown keeps
// its decoded source, so that a new size draws it again.
//
// Pictures come from the decoder in the order they are shown, so a picture
// is timed between its neighbours: no later than the picture after it, nor
// than the input's end once that is known, and no earlier than the one
// before it. One bad time holds up neither the pictures after it nor the
// play's end.

#include "pictures/rgb_scaler.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct AVFrame;
class Media_Clock;
class Picture_Sink;

class Video_Player {
public:
    static constexpr int queue_size = 5;
    // No picture, source or output, is larger than this on either side.
    static constexpr int max_side = 4096;

    // The clock is usually the audio player of the same playback engine.
    Video_Player(Picture_Sink* screen, Media_Clock* clock);
    ~Video_Player(); // ends the present thread

    Video_Player(const Video_Player&) = delete;
    Video_Player& operator=(const Video_Player&) = delete;

    // Only when closed. Without an output size set before, pictures keep
    // the source size. False for a size out of bounds, or when no
    // conversion to RGB24 can be made ("Cannot initialize the conversion
    // context" on standard error).
    bool open(int width, int height, int pixel_format);
    // Ends a presentation in progress at once, without drawing it, and
    // releases a decoder waiting for a free slot. The output size stays.
    void close();

    // The window's size: kept across close and open. Returns at once; the
    // present thread converts every picture shown from then on at this
    // size, and draws the one shown again (a paused player's still picture
    // too). False for a size out of bounds: nothing changes.
    bool set_output_size(int width, int height);

    // From the decoder thread: waits while five pictures are queued.
    // Refused (false) unless open, or when closed meanwhile.
    bool push_picture(const AVFrame* picture, std::int64_t pts_ms);

    // The clock jumped or resumed: a picture being waited for is timed again
    // at once instead of after the wait it began.
    void retime();

    // No picture of the open stream is due after `ms`: its input has ended
    // there. Forgotten at the next open.
    void set_input_end(std::int64_t ms);

    // Without a lock.
    int get_queued_count() const { return queued.load(); }
    // Since open: pictures shown or dropped, and those dropped as late.
    int get_frames_presented();
    int get_frames_dropped();

private:
    void thread_main();
    void present(int slot, std::unique_lock<std::mutex>& lock);
    // The time the picture in `slot`, the next to show, is due, between its
    // neighbours.
    std::int64_t due_time(int slot) const;
    // Waits while the clock is paused, drawing the shown picture again at
    // a new size; false when the wait ended by a close, a new queue or quit.
    bool wait_while_paused(unsigned generation, std::unique_lock<std::mutex>& lock);
    // Converts `source` (the present thread's own reference) at the output
    // size into `rgb`, without the lock. False when it cannot be converted,
    // or the queue was emptied or the player quit meanwhile.
    bool convert(const AVFrame* source, unsigned generation, std::unique_lock<std::mutex>& lock);
    bool converted_at_output_size() const;
    bool shown_needs_redraw() const;
    void redraw_shown(std::unique_lock<std::mutex>& lock);
    void empty_queue();

    std::mutex mutex;
    // A picture was queued or consumed, the queue was emptied, the size or
    // the clock changed, or quit.
    std::condition_variable changed;
    std::array<AVFrame*, queue_size> slot_sources{}; // each queued picture as decoded
    std::array<std::int64_t, queue_size> slot_pts{};
    AVFrame* shown_source = nullptr; // the picture on the screen as decoded; empty: none
    int shown_width = 0;             // the size it was drawn at
    int shown_height = 0;
    std::atomic<int> queued{0}; // written under the mutex
    int write_index = 0;
    unsigned queue_generation = 0; // changes whenever the queue is emptied
    unsigned clock_generation = 0; // changes whenever the clock jumps
    static constexpr std::int64_t no_end = INT64_MIN; // none known
    std::int64_t input_end = no_end;
    std::int64_t previous_due = no_end; // of the picture shown or dropped last
    int frames_presented = 0;
    int frames_dropped = 0;
    bool drawn_since_open = false;
    int output_width = 0;
    int output_height = 0;
    bool is_open = false;
    bool quitting = false;
    Picture_Sink* screen;
    Media_Clock* clock;

    // The present thread's own: the picture it presents and the one it
    // draws again (references of its own, so a close may empty the queue
    // meanwhile), the RGB converted last, and the conversion.
    AVFrame* working = nullptr;
    AVFrame* still = nullptr;
    std::vector<std::uint8_t> rgb;
    int rgb_width = 0;
    int rgb_height = 0;
    Rgb_Scaler scaler;

    std::thread thread; // last: starts once everything else is made
};
