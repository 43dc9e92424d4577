#pragma once
// Decodes one stream's sound on a thread of its own, straight into its audio
// player's ring, converted to the device's format on the way.

#include "player/audio/audio_resampler.h"
#include "player/decode/packet_decoder.h"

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
    // Refused (false, the packet stays the caller's) unless open; waits while
    // ten packets are queued. Accepted, the packet's reference moves in.
    bool push_packet(AVPacket* packet);
    // Every packet pushed has been decoded into the player's ring.
    bool is_idle() const { return packets.is_idle(); }
    // The demux thread waits for room in the full queue. Both without a lock.
    bool is_push_waiting() const { return packets.is_push_waiting(); }

private:
    void decode(AVCodecContext* codec, AVPacket* packet);
    void store(const AVFrame* frame);

    Audio_Player* player;
    Audio_Resampler resampler;
    AVFrame* frame;
    bool started = false; // the stream's first sound was stored
    Packet_Decoder packets; // last: its thread uses the fields above
};
