#pragma once
// player/decode: what the audio and video paths share to decode: a packet
// queue with its decoding thread.
//
// The part that the audio and video decoders share: a queue of compressed
// packets filled by the demux thread, a thread that decodes them one at a
// time, and the codec context of the open stream. The queue itself has no
// bound: the demux thread decides how far it reads ahead from what each
// queue holds (its stream time and bytes), so that sound and pictures stored
// apart in a file are both read in time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVPacket;
struct AVStream;

// Told whenever a queue gives up packets: one was taken for decoding, or
// the queue was emptied by a close.
class Packet_Queue_Listener {
public:
    virtual ~Packet_Queue_Listener() = default;
    // Called on the decoder's thread or the closing one, holding no lock
    // of the decoder's.
    virtual void packets_taken() = 0;
};

class Packet_Decoder {
public:
    // Decodes one packet on the decoder's thread. The packet is unreferenced
    // afterwards whatever happens.
    using Decode = std::function<void(AVCodecContext* codec, AVPacket* packet)>;
    // What a queued packet costs besides its data: the packet and its
    // buffer's bookkeeping, so that a file of tiny packets is bounded too.
    static constexpr std::int64_t packet_overhead_bytes = 256;

    // Work of the decoder's own between packets, asked for by wake().
    using Idle_Work = std::function<void()>;

    explicit Packet_Decoder(Decode decode, Idle_Work idle_work = {});
    ~Packet_Decoder(); // ends the thread

    Packet_Decoder(const Packet_Decoder&) = delete;
    Packet_Decoder& operator=(const Packet_Decoder&) = delete;

    // Only when closed. Opens a decoder for the stream's codec; false when
    // there is none or it does not open.
    bool open(const AVStream* stream);
    // Drops the queue undecoded, waits for a packet being decoded, then
    // forgets the codec.
    void close();
    // Refused (false, the packet stays the caller's) unless open; never
    // waits. Accepted, the packet's reference moves into the queue.
    bool push_packet(AVPacket* packet);
    // Runs the idle work once on the decoder's thread, when the queue is
    // empty and it is open. Never waits.
    void wake();
    // No packet queued and none being decoded. Read without the lock, so
    // the audio device's thread may ask.
    bool is_idle() const { return idle.load(); }
    // What the queue holds, without the lock: its bytes (with each
    // packet's overhead) and the stream time from its oldest packet to its
    // newest, in ms.
    std::int64_t queued_bytes() const { return bytes.load(); }
    std::int64_t queued_ms() const { return span_ms.load(); }

    void set_listener(Packet_Queue_Listener* listener) { this->listener.store(listener); }

private:
    enum class State { open, decoding, closed };

    struct Queued {
        AVPacket* packet;
        std::int64_t ms; // its time; the one before it when it has none
    };

    void thread_main();
    void run_idle_work(std::unique_lock<std::mutex>& lock);
    void drop_queue();
    // Under the lock, after the queue or the state changed.
    void publish();
    void tell_listener();

    std::mutex mutex;
    std::condition_variable changed; // work queued, a decode ended, state changed
    State state = State::closed;
    bool closing = false; // a close waits for the decode in hand
    bool quitting = false;
    bool woken = false; // idle work asked for
    AVCodecContext* codec = nullptr;
    AVRational time_base{1, 1000};
    std::deque<Queued> queue;
    std::int64_t queue_bytes = 0;
    std::atomic<bool> idle{true};
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> span_ms{0};
    std::atomic<Packet_Queue_Listener*> listener{nullptr};
    Decode decode;
    Idle_Work idle_work;
    std::thread thread; // last: starts once everything else is made
};
