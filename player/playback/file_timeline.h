#pragma once
// One timeline for a file's streams, in ms from the file's start, 64 bits
// wide: every packet's timestamps are moved onto it before anything reads
// them.
//
// A step is a change of the whole file's time (files joined from two start
// their times again, some muxers jump by hours), so it is judged across
// the streams. A packet keeps its stream's shift while it fits the file:
// - no more than `longest_overlap_ms` behind its own stream's last packet
//   (time order holds within a stream, give or take an overlap), and
// - no more than `longest_gap_ms` past the newest time of any stream.
// So a stream without packets for a while (a slide show, frozen pictures,
// a gap in the sound) keeps its times: the other stream went on meanwhile.
// A packet that does not fit with its own shift takes another stream's,
// when it fits with that: at a join both streams take the same shift and
// stay in step, and a stream that stepped alone comes back onto the
// file's time. A packet that fits with no shift is a step: it continues
// its stream one packet's spacing after the stream's last packet, and so
// does everything after it until the next step. A stream's first packet
// that lies past the file's time joins it at the newest time read.

#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVPacket;

class File_Timeline {
public:
    static constexpr std::int64_t longest_gap_ms = 10000;
    static constexpr std::int64_t longest_overlap_ms = 1000;
    static constexpr int stream_count = 2;
    // Where the file's times start is not known: its first packet says.
    static constexpr std::int64_t unknown_start = INT64_MIN;

    File_Timeline() = default;
    // `start_ms`: the file's earliest time, as its streams stamp it.
    // `time_bases`: each stream's, by the index follow() is given.
    File_Timeline(std::int64_t start_ms, const std::array<AVRational, stream_count>& time_bases);

    // Moves the packet's timestamps onto the file's timeline. Returns its
    // time there (ms from the file's start); INT64_MIN when it has none.
    std::int64_t follow(int stream, AVPacket* packet);

private:
    struct Stream {
        AVRational time_base{1, 1000};
        std::int64_t shift = 0;   // ms added to the stamps, less the file's start
        std::int64_t last = 0;    // the newest time placed, ms
        std::int64_t spacing = 0; // the last forward move between two packets, ms
        bool seen = false;
    };

    bool fits(const Stream& stream, std::int64_t time) const;
    std::int64_t newest() const;
    std::int64_t place(Stream& stream, std::int64_t stamp_ms);

    std::int64_t start_ms = unknown_start;
    std::array<Stream, stream_count> streams{};
};
