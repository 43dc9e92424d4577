#pragma once
// Decodes one stream's sound on a thread of its own, straight into its audio
// player's ring, converted to the device's format on the way. The sound
// plays back to back, its time marked for the clock as the pace of its
// stamps goes: where the pieces around lie from where the sound before them
// ends, which the jitter of one piece's stamp does not move. Only a piece
// off that pace may be a real gap (filled with silence) or overlap (cut);
// it is held until the sound after it tells: where that goes on from the
// piece played back to back, only the piece's stamp was off, and it plays
// back to back; where it goes on from the piece's own time, the gap or
// overlap is real. While a piece is held the decoder is not idle, so the
// clock waits for it as for sound still being decoded; once no sound can
// come any more before its end (the file has been read past it by more than
// its interleaving reaches, or to its end), nothing can tell, and it plays
// back to back.

#include "player/audio/audio_resampler.h"
#include "player/decode/packet_decoder.h"
#include "player/sync/recent_median.h"

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFrame;
class Audio_Player;
class Sound_Arrival;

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

    // What tells that no more sound can come before a piece held. Without
    // one, a piece is held until the sound after it or the stream's end.
    void set_sound_arrival(const Sound_Arrival* arrival) { this->arrival = arrival; }
    // The file was read on: a piece held is settled once no sound can come
    // before its end any more. Never waits. Call it after the read is
    // noted where the arrival is told, so that a piece held since is
    // settled either here or when it is held.
    void file_read_on();

private:
    void decode(AVCodecContext* codec, AVPacket* packet);
    // On the decoder's thread, between packets.
    void settle_if_nothing_can_come();
    // Stores the decoded sound back to back, or holds it while it lies off
    // the pace of the sound before it, until the sound after it says whether
    // that is a real gap or overlap.
    void place(AVFrame* frame, AVRational time_base);
    // Settles the piece held by the piece starting at `starts`.
    void settle_by_next(std::int64_t starts);
    // Stores the sound held: at its own time (silence before it, or its
    // start cut), or back to back with the sound before it.
    void settle_held(bool at_its_time);
    // At `starts` (device frames): after silence up to there, or its start
    // cut.
    void store_at(const AVFrame* frame, std::int64_t starts);
    // What they store, in device frames.
    std::int64_t store_silence(std::int64_t frames);
    std::int64_t store(const AVFrame* frame, std::int64_t cut);
    // Where the player's sound ends now; a move of its own (silence it
    // played where the ring ran dry) starts the pace afresh.
    std::int64_t sound_end();

    Audio_Player* player;
    const Sound_Arrival* arrival = nullptr;
    Audio_Resampler resampler;
    AVFrame* frame;
    std::int64_t last_timestamp; // of the last frame placed
    // The pace of the stamps: how far the last pieces in pace lay from
    // where the sound before each ended, in device frames, the median.
    Recent_Median<7> pace;
    std::int64_t stored_end = 0; // where the player's sound ends after our last store
    // The piece held: its frame, time and length in device frames. Only the
    // decoder's thread touches them; `holding` says so to other threads.
    AVFrame* held;
    std::int64_t held_starts = 0;
    std::int64_t held_length = 0;
    std::atomic<bool> holding{false};
    Packet_Decoder packets; // last: its thread uses the fields above
};
