/*
 * Runs one decoding thread per queue. push_packet adds packets under the mutex, and thread_main
 * takes them one at a time and decodes with the lock released. close waits on the same condition
 * variable for the decode in hand to end. The state goes from closed to open by open, between open
 * and decoding around each packet or idle-work run, and back to closed by close. After each
 * change, publish copies idle, bytes and span into atomics for lock-free readers, and the listener
 * hears whenever packets leave the queue.
 */
#include "player/decode/packet_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

std::int64_t packet_bytes(const AVPacket* packet)
{
    // push_packet adds and thread_main subtracts this same amount, so the count returns to 0 with
    // the queue.
    return packet->size + Packet_Decoder::packet_overhead_bytes;
}

} // namespace

Packet_Decoder::Packet_Decoder(Decode decode, Idle_Work idle_work)
    : decode(std::move(decode)), idle_work(std::move(idle_work))
{
    thread = std::thread([this] { thread_main(); });
}

Packet_Decoder::~Packet_Decoder()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the lock so the thread's wait predicate sees it and the loop ends before
        // touching the queue again.
        quitting = true;
        changed.notify_all();
    }
    // After the join no decode runs, so close's wait for the state to leave decoding ends at once.
    thread.join();
    // Whoever listened may be gone already: the queue goes unannounced.
    listener.store(nullptr);
    close();
}

bool Packet_Decoder::open(const AVStream* stream)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A second open without a close is refused, and the current codec stays.
    if (state != State::closed)
        return false;
    drop_queue();
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    if (!context)
        return false;
    context->thread_count = 1; // the decoder already has a thread of its own
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0
        || avcodec_open2(context, decoder, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    context->pkt_timebase = stream->time_base;
    // Kept so push_packet can turn packet stamps into ms.
    time_base = stream->time_base;
    codec = context;
    state = State::open;
    // Also lets the thread act on a wake() that came while closed.
    changed.notify_all();
    return true;
}

void Packet_Decoder::close()
{
    {
        std::unique_lock<std::mutex> lock(mutex);
        // What is queued goes undecoded: only the packet in hand is waited
        // for, and no packet is taken or accepted meanwhile.
        closing = true;
        drop_queue();
        // Waits only for the packet or idle work in hand, since the thread's predicate takes
        // nothing while closing is set.
        changed.wait(lock, [this] { return state != State::decoding; });
        state = State::closed;
        closing = false;
        // A wake asked for before the close does not carry into the next open.
        woken = false;
        avcodec_free_context(&codec);
        changed.notify_all();
    }
    // Outside the lock, as the listener's contract asks.
    tell_listener();
}

bool Packet_Decoder::push_packet(AVPacket* packet)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (state == State::closed || closing)
        return false;
    AVPacket* queued = av_packet_alloc();
    if (!queued)
        return false;
    // Time 9000 in a 1/90000 base gives 100 ms. A packet without stamps takes the newest queued
    // ms, or 0, so the span does not grow from it.
    const std::int64_t time = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    std::int64_t ms = time != AV_NOPTS_VALUE ? av_rescale_q(time, time_base, AVRational{1, 1000})
                                             : (queue.empty() ? 0 : queue.back().ms);
    // From here the queue owns the reference, and the caller's packet is left blank.
    av_packet_move_ref(queued, packet);
    queue_bytes += packet_bytes(queued);
    queue.push_back({queued, ms});
    publish();
    changed.notify_all();
    return true;
}

void Packet_Decoder::wake()
{
    std::lock_guard<std::mutex> lock(mutex);
    woken = true;
    changed.notify_all();
}

void Packet_Decoder::publish()
{
    idle = queue.empty() && state != State::decoding;
    bytes = queue_bytes;
    // Clamped because stamps may go backwards: front 500 ms and back 400 ms give 0.
    span_ms = queue.empty() ? 0 : std::max<std::int64_t>(0, queue.back().ms - queue.front().ms);
}

void Packet_Decoder::tell_listener()
{
    if (Packet_Queue_Listener* told = listener.load())
        told->packets_taken();
}

void Packet_Decoder::drop_queue()
{
    for (Queued& queued : queue)
        av_packet_free(&queued.packet);
    queue.clear();
    queue_bytes = 0;
    publish();
}

void Packet_Decoder::thread_main()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] {
            return quitting || (state == State::open && !closing && (!queue.empty() || woken));
        });
        if (quitting)
            break;
        // Reached only when woken, so clearing it first makes one wake run the idle work once.
        if (queue.empty()) {
            woken = false;
            run_idle_work(lock);
            continue;
        }
        AVPacket* current = queue.front().packet;
        queue.pop_front();
        queue_bytes -= packet_bytes(current);
        // Marked before the unlock so that close and is_idle count the packet as in hand.
        state = State::decoding;
        publish();
        // Copied under the lock; close cannot free it while the state is decoding.
        AVCodecContext* context = codec;
        changed.notify_all();
        // Decoding runs without the lock, so the demux thread can queue the
        // next packet meanwhile; close waits for it to end.
        lock.unlock();
        tell_listener();
        decode(context, current);
        // Freed here whatever decode did with it.
        av_packet_free(&current);
        lock.lock();
        state = State::open;
        publish();
        changed.notify_all();
    }
}

void Packet_Decoder::run_idle_work(std::unique_lock<std::mutex>& lock)
{
    // Without idle work a wake is only cleared.
    if (!idle_work)
        return;
    // As a decode: not idle meanwhile, and a close waits for it.
    state = State::decoding;
    publish();
    lock.unlock();
    idle_work();
    lock.lock();
    state = State::open;
    publish();
    changed.notify_all();
}
