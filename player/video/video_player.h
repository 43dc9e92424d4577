#pragma once
// player/video: the picture path. Decoding, scaling to RGB, and presenting
// each picture at its time to the screen that shows it.
//
// Converts decoded pictures to RGB24 at the window's size, keeps up to five
// of them, and shows each on its screen when the clock reaches its time
// (present thread). Late pictures are dropped; while the clock is paused
// none is shown. Each queued picture and the one shown keep their decoded
// source, so that a new size converts them again instead of losing them.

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

    // The window's size: kept across close and open. While open, a new size
    // converts the queued pictures again and draws the one shown again at
    // once (a paused player's still picture too). False for a size out of
    // bounds (nothing changes) or a conversion that cannot be made (the
    // queue is emptied).
    bool set_output_size(int width, int height);

    // From the decoder thread: waits while five pictures are queued.
    // Refused (false) unless open, or when closed meanwhile. A picture that
    // cannot be converted is dropped.
    bool push_picture(const AVFrame* picture, int pts_ms);

    // The clock jumped or resumed: a picture being waited for is timed again
    // at once instead of after the wait it began.
    void retime();

    // Without a lock.
    int get_queued_count() const { return queued.load(); }
    // Since open: pictures shown or dropped, and those dropped as late.
    int get_frames_presented();
    int get_frames_dropped();

private:
    void thread_main();
    void present(int slot, std::unique_lock<std::mutex>& lock);
    // Waits while the clock is paused; false when the wait ended by a
    // close, a new queue or quit.
    bool wait_while_paused(unsigned generation, std::unique_lock<std::mutex>& lock);
    bool rebuild();
    void convert_kept_pictures();
    void empty_queue();
    void forget_shown();

    std::mutex mutex;
    // A picture was queued or consumed, the queue was emptied, or quit.
    std::condition_variable changed;
    std::array<std::vector<std::uint8_t>, queue_size> slots;
    std::array<int, queue_size> slot_pts{};
    std::array<AVFrame*, queue_size> slot_sources{}; // each queued picture as decoded
    AVFrame* shown_source = nullptr; // the picture on the screen as decoded; empty: none
    std::atomic<int> queued{0}; // written under the mutex
    int write_index = 0;
    unsigned queue_generation = 0; // changes whenever the queue is emptied
    unsigned clock_generation = 0; // changes whenever the clock jumps
    int frames_presented = 0;
    int frames_dropped = 0;
    bool drawn_since_open = false;
    int source_width = 0;
    int source_height = 0;
    int source_format = -1;
    int output_width = 0;
    int output_height = 0;
    bool is_open = false;
    bool converting = false; // the scaler for the output size is made
    bool quitting = false;
    Picture_Sink* screen;
    Media_Clock* clock;
    Rgb_Scaler scaler;
    std::thread thread; // last: starts once everything else is made
};
