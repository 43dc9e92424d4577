#pragma once
// player/decode: what the audio and video paths share to decode: a packet
// queue with its decoding thread.
//
// The part that the audio and video decoders share: a queue of ten
// compressed packets filled by the demux thread, a thread that decodes them
// one at a time, and the codec context of the open stream.

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct AVCodecContext;
struct AVPacket;
struct AVStream;

class Packet_Decoder {
public:
    static constexpr int queue_size = 10;
    // Decodes one packet on the decoder's thread. The packet is unreferenced
    // afterwards whatever happens.
    using Decode = std::function<void(AVCodecContext* codec, AVPacket* packet)>;

    explicit Packet_Decoder(Decode decode);
    ~Packet_Decoder(); // ends the thread

    Packet_Decoder(const Packet_Decoder&) = delete;
    Packet_Decoder& operator=(const Packet_Decoder&) = delete;

    // Only when closed. Opens a decoder for the stream's codec; false when
    // there is none or it does not open.
    bool open(const AVStream* stream);
    // Waits for a packet being decoded, then forgets the queue and the codec.
    void close();
    // Refused (false, the packet stays the caller's) unless open; waits for
    // room while ten packets are queued and is refused when closed
    // meanwhile. Accepted, the packet's reference moves into the queue.
    bool push_packet(AVPacket* packet);
    // No packet queued and none being decoded. Read without the lock, so
    // the audio device's thread may ask.
    bool is_idle() const { return idle.load(); }

private:
    enum class State { open, decoding, closed };

    void thread_main();
    void drop_queue();
    // Under the lock, after the queue or the state changed.
    void publish_idle();

    std::mutex mutex;
    std::condition_variable changed; // work queued, room freed, state changed
    State state = State::closed;
    bool quitting = false;
    AVCodecContext* codec = nullptr;
    std::array<AVPacket*, queue_size> packets{};
    int packet_count = 0;
    int write_index = 0;
    std::atomic<bool> idle{true};
    Decode decode;
    std::thread thread; // last: starts once everything else is made
};
