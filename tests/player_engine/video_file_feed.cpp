/*
 * Wraps an FFmpeg format context for tests. The constructor opens and probes the file and picks
 * the best video and audio streams. video_times_ms makes one pass over every packet and rewinds,
 * and feed then hands packets to decoders from the current read position. A failed open leaves
 * format null, which is_open reports.
 */
#include "tests/player_engine/video_file_feed.h"

#include "player/audio/audio_decoder.h"
#include "player/video/video_decoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

Media_File::Media_File(const std::string& path)
{
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        // A file that opens but cannot be probed is closed again, which leaves format null.
        avformat_close_input(&format);
        return;
    }
    video_index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audio_index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
}

Media_File::~Media_File()
{
    avformat_close_input(&format);
}

const AVStream* Media_File::video_stream() const
{
    return format && video_index >= 0 ? format->streams[video_index] : nullptr;
}

const AVStream* Media_File::audio_stream() const
{
    return format && audio_index >= 0 ? format->streams[audio_index] : nullptr;
}

std::vector<int> Media_File::video_times_ms()
{
    std::vector<int> times;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == video_index)
            times.push_back(static_cast<int>(av_rescale_q(
                packet->pts, format->streams[video_index]->time_base, AVRational{1, 1000})));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD);
    return times;
}

int Media_File::feed(Video_Decoder* video, Audio_Decoder* audio, int packets)
{
    int refused = 0;
    AVPacket* packet = av_packet_alloc();
    // `packets` counts down and stops at 0; starting at -1 it never reaches 0, so reading goes on
    // to the end of the file.
    while (packets-- != 0 && av_read_frame(format, packet) >= 0) {
        bool taken = false;
        if (video && packet->stream_index == video_index)
            taken = video->push_packet(packet);
        else if (audio && packet->stream_index == audio_index)
            taken = audio->push_packet(packet);
        else
            taken = true; // not wanted
        refused += taken ? 0 : 1;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return refused;
}
