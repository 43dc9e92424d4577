#pragma once
// One stream's timestamps made continuous where they step: files joined
// from two start their times again, and some muxers jump by hours. A
// stream's time never goes back, and a stretch without packets longer than
// `longest_gap_ms` is no gap a file holds but a step: the packet after it
// is moved to follow the one before, and so is everything after it, until
// the next step. Smaller differences are the file's own (a gap in the
// sound, a small overlap) and stay as they are.

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVPacket;

class Timestamp_Steps {
public:
    static constexpr std::int64_t longest_gap_ms = 10000;
    static constexpr std::int64_t longest_overlap_ms = 1000;

    explicit Timestamp_Steps(AVRational time_base = AVRational{1, 1000}) : time_base(time_base) {}

    // Moves the packet's timestamps past the steps seen so far, and past
    // its own when it steps.
    void follow(AVPacket* packet);

private:
    AVRational time_base;
    std::int64_t shift = 0;      // added to every timestamp, in the time base
    std::int64_t last = 0;       // the last packet's time, shifted
    std::int64_t last_step = 0;  // the last forward move between two packets
    bool seen = false;
};
