#include "player/audio/audio_decoder.h"

#include "player/audio/audio_player.h"
#include "player/audio/decode_mutex.h"
#include "player/audio/device_format.h"
#include "player/sync/sound_gate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

void report_decode_error()
{
    std::fputs("Error while decoding frame\n", stderr);
}

// Sound plays back to back as decoded, its stamps steering the clock. Only
// a piece farther than this from the pace of the pieces around may be a
// real gap or overlap: stamps jitter by up to 40 ms either way (whole
// milliseconds, a capture clock, about an mp3 frame), so a piece lies up to
// 80 ms from the median of the pieces around it; drift moves that median
// with them. 100 ms of sound missing or sent twice is what a listener
// hears, and three pictures of 30 a second.
constexpr std::int64_t off_pace_frames = device_sample_rate * 90 / 1000;
// Closer than this, the clock goes on counting samples: no mark is needed.
constexpr std::int64_t mark_threshold_frames = device_sample_rate / 1000;

std::int64_t frames_to_ms(std::int64_t frames)
{
    return frames * 1000 / device_sample_rate;
}

} // namespace

Audio_Decoder::Audio_Decoder(Audio_Player* player)
    : player(player),
      frame(av_frame_alloc()),
      last_timestamp(AV_NOPTS_VALUE),
      held(av_frame_alloc()),
      packets([this](AVCodecContext* codec, AVPacket* packet) { decode(codec, packet); },
              [this] { settle_if_nothing_can_come(); })
{
}

Audio_Decoder::~Audio_Decoder()
{
    av_frame_free(&frame);
    av_frame_free(&held);
}

bool Audio_Decoder::open(const AVStream* stream)
{
    last_timestamp = AV_NOPTS_VALUE;
    pace.clear();
    return packets.open(stream);
}

void Audio_Decoder::close()
{
    packets.close();
    // No decode runs now; the next stream starts without this one's tail.
    av_frame_unref(held);
    holding = false;
    resampler.reset();
}

bool Audio_Decoder::push_packet(AVPacket* packet)
{
    return packets.push_packet(packet);
}

void Audio_Decoder::file_read_on()
{
    if (holding.load())
        packets.wake();
}

void Audio_Decoder::decode(AVCodecContext* codec, AVPacket* packet)
{
    // The decode lock is held around FFmpeg's calls only, never while
    // waiting for ring space: a stalled player holds up nobody else.
    int result;
    {
        std::lock_guard<std::mutex> lock(decode_mutex());
        result = avcodec_send_packet(codec, packet);
    }
    if (result < 0)
        report_decode_error();
    while (result >= 0) {
        {
            std::lock_guard<std::mutex> lock(decode_mutex());
            result = avcodec_receive_frame(codec, frame);
        }
        if (result >= 0) {
            place(frame, codec->pkt_timebase);
            av_frame_unref(frame);
        } else if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
            report_decode_error();
        }
    }
    // At the stream's end (the empty packet that drains the decoder) no
    // sound follows to show a gap: the sound held plays back to back. The
    // file may also have been read past it already, and the demuxer be
    // waiting for data: it would not wake us.
    if (holding && !packet->data && packet->size == 0)
        settle_held(false);
    else
        settle_if_nothing_can_come();
}

void Audio_Decoder::settle_if_nothing_can_come()
{
    if (!holding || !arrival)
        return;
    // No sound after it can come to say it was a gap: as at the stream's end.
    if (arrival->sound_complete_until() >= frames_to_ms(held_starts + held_length))
        settle_held(false);
}

std::int64_t Audio_Decoder::sound_end()
{
    const std::int64_t end = player->sound_end_frames();
    if (end != stored_end) {
        pace.clear();
        stored_end = end;
    }
    return end;
}

void Audio_Decoder::place(AVFrame* decoded, AVRational time_base)
{
    // A frame without a time of its own, or sharing the last one's (more
    // than one from a packet), follows the sound before it.
    const std::int64_t timestamp = decoded->pts != AV_NOPTS_VALUE ? decoded->pts
                                                                  : decoded->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE || timestamp == last_timestamp) {
        if (holding)
            settle_held(true);
        const std::int64_t end = sound_end();
        stored_end = end + store(decoded, 0);
        return;
    }
    last_timestamp = timestamp;
    const std::int64_t starts = av_rescale_q(timestamp, time_base, AVRational{1, device_sample_rate});
    if (holding)
        settle_by_next(starts);
    const std::int64_t end = sound_end();
    const std::int64_t distance = starts - end;
    // Off the pace: only the sound after it can tell what it is.
    if (std::abs(distance - pace.median()) > off_pace_frames && av_frame_ref(held, decoded) >= 0) {
        held_starts = starts;
        held_length = av_rescale(decoded->nb_samples, device_sample_rate, std::max(decoded->sample_rate, 1));
        holding = true;
        return;
    }
    pace.add(distance);
    // The sound goes on at the pace's time: the clock follows it there.
    const std::int64_t mark = pace.median();
    std::int64_t at = end;
    if (mark > mark_threshold_frames || mark < -mark_threshold_frames) {
        at += mark;
        player->mark_time(at);
        pace.shift(-mark);
    }
    stored_end = at + store(decoded, 0);
}

void Audio_Decoder::settle_by_next(std::int64_t starts)
{
    // Where the sound after the piece held goes on from tells what it was.
    const std::int64_t in_pace = sound_end() + pace.median();
    const std::int64_t after_its_time = std::abs(starts - (held_starts + held_length));
    const std::int64_t after_back_to_back = std::abs(starts - (in_pace + held_length));
    bool back_to_back = after_back_to_back <= off_pace_frames && after_back_to_back < after_its_time;
    // A piece behind the sound before it, which the sound after it goes on
    // from, was sent twice: at its time it is cut away.
    if (held_starts < in_pace)
        back_to_back = back_to_back && after_back_to_back < std::abs(starts - in_pace);
    settle_held(!back_to_back);
}

void Audio_Decoder::settle_held(bool at_its_time)
{
    if (at_its_time) {
        store_at(held, held_starts);
    } else {
        const std::int64_t end = sound_end();
        stored_end = end + store(held, 0);
    }
    av_frame_unref(held);
    holding = false;
}

void Audio_Decoder::store_at(const AVFrame* decoded, std::int64_t starts)
{
    const std::int64_t end = sound_end();
    const std::int64_t gap = starts - end;
    if (gap > 0) {
        const std::int64_t silent = store_silence(gap);
        stored_end = end + silent;
        if (silent == gap)
            stored_end += store(decoded, 0);
        return;
    }
    stored_end = end + store(decoded, -gap); // sound for a time already played or stored goes
}

std::int64_t Audio_Decoder::store_silence(std::int64_t frames)
{
    std::int64_t stored = 0;
    while (stored < frames) {
        std::uint8_t* region;
        int size;
        if (!player->reserve(&region, &size))
            return stored;
        const int part = static_cast<int>(std::min<std::int64_t>(frames - stored, size / device_frame_bytes));
        std::memset(region, 0, static_cast<size_t>(part) * device_frame_bytes);
        player->commit(part * device_frame_bytes);
        stored += part;
    }
    return stored;
}

std::int64_t Audio_Decoder::store(const AVFrame* decoded, std::int64_t cut)
{
    const AVFrame* input = decoded;
    std::int64_t stored = 0;
    for (;;) {
        std::uint8_t* region;
        int size;
        if (!player->reserve(&region, &size))
            return stored; // the player stopped: this sound is not wanted
        const int capacity = size / device_frame_bytes;
        int frames;
        {
            std::lock_guard<std::mutex> lock(decode_mutex());
            frames = resampler.convert(input, region, capacity);
        }
        if (frames < 0) {
            report_decode_error();
            return stored;
        }
        const int filled_region = frames;
        // Sound for a time already played or stored goes.
        const int dropped = static_cast<int>(std::min<std::int64_t>(cut, frames));
        if (dropped > 0) {
            std::memmove(region, region + dropped * device_frame_bytes,
                         static_cast<size_t>(frames - dropped) * device_frame_bytes);
            frames -= dropped;
            cut -= dropped;
        }
        player->commit(frames * device_frame_bytes);
        stored += frames;
        if (filled_region < capacity)
            return stored;
        input = nullptr; // the region was too small: hand out the rest
    }
}
