#pragma once
// Decodes one stream's sound on a thread of its own, straight into its audio
// player's ring, converted to the device's format on the way. The sound
// plays back to back, each piece's time marked for the clock; only a real
// gap is filled with silence, and only sound that truly overlaps what is
// already played or stored is cut. A piece far from where the sound before
// it ends is held until the sound after it tells: where that goes on from
// the piece played back to back, only the piece's time was off (every
// other timestamp late, say), and it plays back to back; otherwise the gap
// or overlap is real. At the stream's end nothing tells: it plays back to
// back. While a piece is held the decoder is not idle, so the clock waits
// for it as for sound still being decoded.

#include "player/audio/audio_resampler.h"
#include "player/decode/packet_decoder.h"

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFrame;
class Audio_Player;

class Audio_Decoder {
public:
    explicit Audio_Decoder(Audio_Player* player);
    ~Audio_Decoder(); // ends the thread

    Audio_Decoder(const Audio_Decoder&) = delete;
    Audio_Decoder& operator=(const Audio_Decoder&) = delete;

    // Only when closed; false when FFmpeg has no decoder for the stream's
    // codec or it does not open.
    bool open(const AVStream* stream);
    // Waits for the packet being decoded. Close the audio player first: a
    // decode waiting for ring space is released by the player's close.
    void close();
    // Refused (false, the packet stays the caller's) unless open; never
    // waits. Accepted, the packet's reference moves in.
    bool push_packet(AVPacket* packet);
    // Every packet pushed has been decoded into the player's ring, none
    // held for the sound after it. Without a lock.
    bool is_idle() const { return packets.is_idle() && !holding.load(); }
    // What waits to be decoded, without a lock: see Packet_Decoder.
    const Packet_Decoder& queue() const { return packets; }
    void set_listener(Packet_Queue_Listener* listener) { packets.set_listener(listener); }

private:
    void decode(AVCodecContext* codec, AVPacket* packet);
    // Stores the decoded sound, or holds it while its time is far from
    // where the sound stored ends, until the sound after it says whether
    // that is a real gap or overlap.
    void place(AVFrame* frame, AVRational time_base);
    // Stores the sound held: at its own time (silence before it, or its
    // start cut), or back to back with the sound before it.
    void settle_held(bool at_its_time);
    // At `starts` (device frames): after silence up to there, its start
    // cut, or with its time marked for the clock.
    void store_at(const AVFrame* frame, std::int64_t starts);
    bool store_silence(std::int64_t frames);
    void store(const AVFrame* frame, std::int64_t cut);

    Audio_Player* player;
    Audio_Resampler resampler;
    AVFrame* frame;
    std::int64_t last_timestamp; // of the last frame placed
    AVFrame* held;              // sound not stored yet; empty when none
    std::int64_t held_starts = 0; // its time and length, in device frames
    std::int64_t held_length = 0;
    std::atomic<bool> holding{false}; // `held` is not empty, for is_idle()
    Packet_Decoder packets; // last: its thread uses the fields above
};
