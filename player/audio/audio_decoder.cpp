#include "player/audio/audio_decoder.h"

#include "player/audio/audio_player.h"
#include "player/audio/decode_mutex.h"
#include "player/audio/device_format.h"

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

// Sound plays back to back as decoded. Only where its time is farther than
// this from where the sound before it ends is it edited: silence before it
// (a gap), or its start cut (an overlap). Less is jitter or drift, which
// the clock follows instead: whole-millisecond timestamps (1 ms), a
// capture clock's jitter of about one mp3 frame (26 ms), a drift of 0.5 %
// across the longest sound packet a file holds (4 ms for a 0.7 s ADPCM
// block). More is a stretch a listener hears as missing or repeated, and
// at most a picture or two of 30 a second.
constexpr std::int64_t edit_threshold_frames = device_sample_rate * 50 / 1000;
// Closer than this, the clock goes on counting samples: no mark is needed.
constexpr std::int64_t mark_threshold_frames = device_sample_rate / 1000;

} // namespace

Audio_Decoder::Audio_Decoder(Audio_Player* player)
    : player(player),
      frame(av_frame_alloc()),
      last_timestamp(AV_NOPTS_VALUE),
      held(av_frame_alloc()),
      packets([this](AVCodecContext* codec, AVPacket* packet) { decode(codec, packet); })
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
    // sound follows to show a gap: the sound held plays back to back.
    if (held->buf[0] && !packet->data && packet->size == 0)
        settle_held(false);
}

void Audio_Decoder::place(AVFrame* decoded, AVRational time_base)
{
    // A frame without a time of its own, or sharing the last one's (more
    // than one from a packet), follows the sound before it.
    const std::int64_t timestamp = decoded->pts != AV_NOPTS_VALUE ? decoded->pts
                                                                  : decoded->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE || timestamp == last_timestamp) {
        if (held->buf[0])
            settle_held(true);
        store(decoded, 0);
        return;
    }
    last_timestamp = timestamp;
    const std::int64_t starts = av_rescale_q(timestamp, time_base, AVRational{1, device_sample_rate});
    // The sound held is settled by this one: where this one goes on from it
    // as stored back to back (rather than from the sound before it, as
    // after a repeated piece), only its own time was off.
    if (held->buf[0]) {
        const std::int64_t end = player->sound_end_frames();
        const std::int64_t after_its_time = std::abs(starts - (held_starts + held_length));
        const std::int64_t after_back_to_back = std::abs(starts - (end + held_length));
        const bool back_to_back = after_back_to_back <= edit_threshold_frames
            && after_back_to_back < after_its_time && after_back_to_back < std::abs(starts - end);
        settle_held(!back_to_back);
    }
    // Only the sound after it can tell.
    if (std::abs(starts - player->sound_end_frames()) <= edit_threshold_frames || av_frame_ref(held, decoded) < 0) {
        store_at(decoded, starts);
        return;
    }
    held_starts = starts;
    held_length = av_rescale(decoded->nb_samples, device_sample_rate, std::max(decoded->sample_rate, 1));
    holding = true;
}

void Audio_Decoder::settle_held(bool at_its_time)
{
    if (at_its_time)
        store_at(held, held_starts);
    else
        store(held, 0);
    av_frame_unref(held);
    holding = false;
}

void Audio_Decoder::store_at(const AVFrame* decoded, std::int64_t starts)
{
    const std::int64_t gap = starts - player->sound_end_frames();
    if (gap > edit_threshold_frames) {
        if (store_silence(gap))
            store(decoded, 0);
        return;
    }
    if (gap < -edit_threshold_frames) {
        store(decoded, -gap); // sound for a time already played or stored
        return;
    }
    if (gap > mark_threshold_frames || gap < -mark_threshold_frames)
        player->mark_time(starts);
    store(decoded, 0);
}

bool Audio_Decoder::store_silence(std::int64_t frames)
{
    while (frames > 0) {
        std::uint8_t* region;
        int size;
        if (!player->reserve(&region, &size))
            return false;
        const int stored = static_cast<int>(std::min<std::int64_t>(frames, size / device_frame_bytes));
        std::memset(region, 0, static_cast<size_t>(stored) * device_frame_bytes);
        player->commit(stored * device_frame_bytes);
        frames -= stored;
    }
    return true;
}

void Audio_Decoder::store(const AVFrame* decoded, std::int64_t cut)
{
    const AVFrame* input = decoded;
    for (;;) {
        std::uint8_t* region;
        int size;
        if (!player->reserve(&region, &size))
            return; // the player stopped: this sound is not wanted
        const int capacity = size / device_frame_bytes;
        int frames;
        {
            std::lock_guard<std::mutex> lock(decode_mutex());
            frames = resampler.convert(input, region, capacity);
        }
        if (frames < 0) {
            report_decode_error();
            return;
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
        if (filled_region < capacity)
            return;
        input = nullptr; // the region was too small: hand out the rest
    }
}
