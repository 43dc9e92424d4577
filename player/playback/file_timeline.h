#pragma once
// One timeline for a file's streams, in ms from the file's start, 64 bits
// wide: every packet's timestamps are moved onto it before anything reads
// them.
//
// What the timeline believes of a stream, its shift and where it is, changes
// only on a second witness, so that one damaged timestamp costs only its own
// packet:
// - A packet no more than `jitter_ms` behind or ahead of its stream's last
//   one is in line: the stream is there now.
// - A packet further ahead, but within `longest_gap_ms` of the file's
//   newest time, keeps its time: a stream may have nothing for a while (a
//   slide show, frozen pictures, a gap in the sound, both streams paused).
//   The stream moves there once its next packet goes on from it; when that
//   goes on from before it instead, it was one stamp off, and the decoders
//   place it between its neighbours.
// - A packet further behind, or past the file's time, may be a step of the
//   whole file (files joined from two, muxers jumping by hours) or one bad
//   stamp. It is placed where its stream goes on, one packet's spacing after
//   its last, and proposes the shift that continues the stream there. The
//   stream takes that shift once its next packet goes on from the proposal,
//   or a packet of the other stream steps alike, and both take it then.
//   Sound that steps back by less than `longest_overlap_ms` keeps its time
//   unless the pictures step alike: alone it is sound sent twice, which the
//   audio decoder cuts where it overlaps.
// - A packet that fits the other stream's shift but not its own takes it:
//   a stream that stepped alone comes back onto the file's time.
// A stream's first packet that lies past the file's time proposes to join
// it at the newest time read.
//
// A packet's composition time (its pts less its dts) is believed within
// `reorder_pictures` of its stream's spacing (at least
// `least_composition_bound_ms`): no decoder shows a picture later than its
// picture buffer holds pictures. One farther off takes the composition time
// of the packet before it.

#include "player/sync/recent_median.h"

#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVPacket;

class File_Timeline {
public:
    // The streams, by the index follow() is given.
    static constexpr int pictures = 0;
    static constexpr int sound = 1;
    static constexpr int stream_count = 2;

    static constexpr std::int64_t longest_gap_ms = 10000;
    static constexpr std::int64_t longest_overlap_ms = 1000;
    // Stamps rounded to whole ms and a capture clock's jitter move a packet
    // by tens of ms; a real step or gap is longer.
    static constexpr std::int64_t jitter_ms = 100;
    // H.264's decoded picture buffer holds at most 16 pictures.
    static constexpr std::int64_t reorder_pictures = 16;
    static constexpr std::int64_t least_composition_bound_ms = 1000;

    // A packet, or a file, without a time.
    static constexpr std::int64_t no_time = INT64_MIN;
    // Where the file's times start is not known: its first packet says.
    static constexpr std::int64_t unknown_start = INT64_MIN;

    struct Placement {
        std::int64_t time = no_time; // on the timeline, ms
        // The stream is believed to be there: its packets before this time
        // have been read. False for a packet placed on its own word only.
        bool believed = false;
    };

    File_Timeline() = default;
    // `start_ms`: the file's earliest time, as its streams stamp it.
    // `time_bases`: each stream's, by index.
    File_Timeline(std::int64_t start_ms, const std::array<AVRational, stream_count>& time_bases);

    // Moves the packet of stream `index` (pictures or sound) onto the file's
    // timeline and bounds its composition time. Returns where it was placed.
    Placement follow(int index, AVPacket* packet);

    // Where the file read so far ends, as believed, with the composition
    // time of its last pictures: no picture read is due later. no_time
    // before any packet is believed.
    std::int64_t end_ms() const;

private:
    // A step of a stream waiting for its witness.
    struct Proposal {
        bool open = false;
        std::int64_t stamp = 0; // the packet's, ms from the file's start
        std::int64_t shift = 0;
        std::int64_t time = 0;  // where that packet was placed
        bool alone_confirms = true; // its stream's next packet may confirm it
    };

    struct Stream {
        AVRational time_base{1, 1000};
        std::int64_t shift = 0; // ms added to the stamps, less the file's start
        bool seen = false;      // a packet placed and believed
        std::int64_t last = 0;  // the newest time believed
        std::int64_t ahead = no_time;      // a packet ahead, not yet gone on from
        std::int64_t read_until = no_time; // the newest time reported believed
        Recent_Median<3> moves; // of its last forward moves, ms: its spacing
        std::int64_t composition = 0;         // the last believed, ms
        std::int64_t largest_composition = 0; // of those
        Proposal proposal;
    };

    enum class Judgement { in_line, ahead, near_back, far_back, far_ahead };

    Placement place(int index, std::int64_t stamp_ms);
    Judgement judge(const Stream& stream, std::int64_t time) const;
    // Within a step's reach of the stream: not far behind, not past the file.
    bool fits(const Stream& stream, std::int64_t time) const;
    static bool goes_on_from(const Proposal& proposal, std::int64_t stamp);
    std::int64_t newest() const;
    static void move_to(Stream& stream, std::int64_t time);
    Placement believed_at(Stream& stream, std::int64_t time);
    void bound_composition(Stream& stream, AVPacket* packet);

    std::int64_t start_ms = unknown_start;
    std::array<Stream, stream_count> streams{};
};
