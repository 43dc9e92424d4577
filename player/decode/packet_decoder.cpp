#include "player/decode/packet_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

Packet_Decoder::Packet_Decoder(Decode decode)
    : decode(std::move(decode))
{
    for (AVPacket*& packet : packets)
        packet = av_packet_alloc();
    thread = std::thread([this] { thread_main(); });
}

Packet_Decoder::~Packet_Decoder()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        changed.notify_all();
    }
    thread.join();
    close();
    for (AVPacket*& packet : packets)
        av_packet_free(&packet);
}

bool Packet_Decoder::open(const AVStream* stream)
{
    std::lock_guard<std::mutex> lock(mutex);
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
    codec = context;
    state = State::open;
    changed.notify_all();
    return true;
}

void Packet_Decoder::close()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return state != State::decoding; });
    state = State::closed;
    drop_queue();
    avcodec_free_context(&codec);
    changed.notify_all();
}

bool Packet_Decoder::push_packet(AVPacket* packet)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (state == State::closed)
        return false;
    changed.wait(lock, [this] { return state == State::closed || packet_count < queue_size; });
    if (state == State::closed)
        return false;
    av_packet_move_ref(packets[write_index], packet);
    write_index = (write_index + 1) % queue_size;
    ++packet_count;
    publish_idle();
    changed.notify_all();
    return true;
}

void Packet_Decoder::publish_idle()
{
    idle = packet_count == 0 && state != State::decoding;
}

void Packet_Decoder::drop_queue()
{
    for (AVPacket* packet : packets)
        av_packet_unref(packet);
    packet_count = 0;
    write_index = 0;
    publish_idle();
}

void Packet_Decoder::thread_main()
{
    AVPacket* current = av_packet_alloc();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] {
            return quitting || (state == State::open && packet_count > 0);
        });
        if (quitting)
            break;
        const int oldest = (write_index - packet_count + queue_size) % queue_size;
        av_packet_move_ref(current, packets[oldest]);
        --packet_count;
        state = State::decoding;
        publish_idle();
        AVCodecContext* context = codec;
        changed.notify_all();
        // Decoding runs without the lock, so the demux thread can queue the
        // next packet meanwhile; close waits for it to end.
        lock.unlock();
        decode(context, current);
        av_packet_unref(current);
        lock.lock();
        state = State::open;
        publish_idle();
        changed.notify_all();
    }
    lock.unlock();
    av_packet_free(&current);
}
