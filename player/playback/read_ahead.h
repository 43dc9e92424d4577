#pragma once
// How far the demux thread reads ahead of what the decoders have taken.
//
// Files interleave their sound and pictures with slack: the sound of a time
// may be stored a second or two before or after its pictures. So the read
// is not held by one queue being full while the other runs dry: it goes on
// while either stream holds less than `enough_ms` of stream time waiting to
// be decoded, and stops once the queues hold `byte_bound` whatever the
// timestamps say. The packet read last may take them past the bound by its
// own size, which an FLV tag keeps under 16 MiB: no file can make them
// hold more than the bound and one packet.

#include "player/decode/packet_decoder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class Read_Ahead : public Packet_Queue_Listener {
public:
    static constexpr std::int64_t enough_ms = 1000;
    static constexpr std::int64_t byte_bound = 16 * 1024 * 1024;

    Read_Ahead(const Packet_Decoder& pictures, const Packet_Decoder& sound)
        : pictures(pictures), sound(sound)
    {
    }

    // Waits while both streams hold enough, or the bytes reach the bound;
    // false when `stop` was set meanwhile (then wake() was called).
    bool wait_for_room(const std::atomic<bool>& stop);
    // A queue gave up packets, or a stop came.
    void wake();
    void packets_taken() override { wake(); }

    // The queues hold the byte bound: the demuxer reads no more until a
    // decoder takes a packet. Without a lock.
    bool is_full() const;

private:
    bool has_room() const;

    const Packet_Decoder& pictures;
    const Packet_Decoder& sound;
    std::mutex mutex;
    std::condition_variable changed;
};
