#pragma once
// Decodes one stream's pictures on a thread of its own and hands each, with
// its time in milliseconds, to the video player.

#include "player/decode/packet_decoder.h"

#include <atomic>

struct AVFrame;
class Video_Player;

class Video_Decoder {
public:
    explicit Video_Decoder(Video_Player* player);
    ~Video_Decoder(); // ends the thread

    Video_Decoder(const Video_Decoder&) = delete;
    Video_Decoder& operator=(const Video_Decoder&) = delete;

    // Only when closed; false when FFmpeg has no decoder for the stream's
    // codec, it does not open, or the stream's pictures are larger than a
    // video player shows.
    bool open(const AVStream* stream);
    // Waits for the packet being decoded. Close the video player first: a
    // decode waiting for a free picture slot is released by the player's close.
    void close();
    // Refused (false, the packet stays the caller's) unless open; never
    // waits. Accepted, the packet's reference moves in.
    bool push_packet(AVPacket* packet);
    // Every packet pushed has been decoded and its pictures handed over.
    // Without a lock.
    bool is_idle() const { return packets.is_idle(); }
    // What waits to be decoded, without a lock: see Packet_Decoder.
    const Packet_Decoder& queue() const { return packets; }
    void set_listener(Packet_Queue_Listener* listener) { packets.set_listener(listener); }

    // The coded size and pixel format of the stream opened last; 0 (and -1)
    // before the first open.
    int get_width() const { return width.load(); }
    int get_height() const { return height.load(); }
    int get_pixel_format() const { return pixel_format.load(); }

private:
    void decode(AVCodecContext* codec, AVPacket* packet);

    Video_Player* player;
    AVFrame* picture;
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<int> pixel_format{-1};
    Packet_Decoder packets; // last: its thread uses the fields above
};
