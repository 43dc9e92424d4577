#include "player/playback/playback_engine.h"

#include "client/youtube_client.h"
#include "core/url/address_scheme.h"
#include "player/audio/audio_library.h"
#include "player/decode/silence_ffmpeg.h"
#include "player/stream/stream_input.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// How often the play-out at a stream's end looks whether the decoders and
// players have emptied: they tell nobody when they do.
constexpr std::chrono::milliseconds play_out_poll{10};

int first_stream_of_type(const AVFormatContext* format, AVMediaType type)
{
    for (unsigned index = 0; index < format->nb_streams; ++index)
        if (format->streams[index]->codecpar->codec_type == type)
            return static_cast<int>(index);
    return -1;
}

// Where the file's times start: its streams' earliest time, when FFmpeg
// found one.
std::int64_t start_ms(const AVFormatContext* format)
{
    if (format->start_time == AV_NOPTS_VALUE)
        return File_Timeline::unknown_start;
    return av_rescale(format->start_time, 1000, AV_TIME_BASE);
}

int whole_seconds(std::int64_t microseconds)
{
    if (microseconds == AV_NOPTS_VALUE || microseconds <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(microseconds / AV_TIME_BASE, INT_MAX));
}

} // namespace

Playback_Engine::Playback_Engine(Picture_Sink* screen, Reports reports)
    : video_player(screen, &audio_player),
      stream_gate(&video_player, &video_decoder, &audio_decoder, &read_ahead),
      video_decoder(&video_player),
      audio_decoder(&audio_player),
      read_ahead(video_decoder.queue(), audio_decoder.queue()),
      reports(std::move(reports))
{
    silence_ffmpeg();
    video_decoder.set_listener(&read_ahead);
    audio_decoder.set_listener(&read_ahead);
    audio_player.set_sound_gate(&stream_gate);
    audio_decoder.set_sound_arrival(&stream_gate);
    demux_thread = std::thread([this] { demux_thread_main(); });
}

Playback_Engine::~Playback_Engine()
{
    shut_down();
}

std::uint64_t Playback_Engine::request_play(const std::string& address, bool is_page)
{
    std::lock_guard<std::mutex> lock(mutex);
    request_url = address;
    request_is_page = is_page;
    request_pending = true;
    loading = true;
    open_paused = false;
    changed.notify_all();
    return ++request_generation;
}

void Playback_Engine::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        request_pending = false;
        loading = false;
        open_paused = false;
        if (!idle) {
            cancelled = true;
            read_ahead.wake();
            if (page_client)
                page_client->wake();
        }
        duration.store(0);
        changed.notify_all();
    }
    // Ends a transfer that an open or a read waits for; the cache can only
    // be published before the flag above was seen, so none escapes.
    std::shared_ptr<Http_Stream_Cache> cache;
    {
        std::lock_guard<std::mutex> lock(cache_mutex);
        cache = stream_cache;
    }
    if (cache)
        cache->stop();

    std::unique_lock<std::mutex> lock(mutex);
    // Closing releases a demux thread waiting for queue room.
    close_paths();
    changed.wait(lock, [this] { return idle; });
    if (audio_library_held) {
        release_audio_library();
        audio_library_held = false;
    }
}

void Playback_Engine::shut_down()
{
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        changed.notify_all();
    }
    if (demux_thread.joinable())
        demux_thread.join();
}

bool Playback_Engine::is_reading_stopped()
{
    std::lock_guard<std::mutex> lock(mutex);
    return reading_stopped;
}

bool Playback_Engine::is_loading()
{
    std::lock_guard<std::mutex> lock(mutex);
    return loading;
}

void Playback_Engine::pause()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (loading)
        open_paused = true;
    else if (!reading_stopped)
        audio_player.pause();
}

void Playback_Engine::resume()
{
    std::lock_guard<std::mutex> lock(mutex);
    open_paused = false;
    if (loading || reading_stopped)
        return;
    audio_player.resume();
    // The pictures stood while paused: the next one is timed again now.
    video_player.retime();
}

void Playback_Engine::set_output_size(int width, int height)
{
    video_player.set_output_size(width, height);
}

bool Playback_Engine::is_paused()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (loading)
        return open_paused;
    return !reading_stopped && audio_player.is_paused();
}

int Playback_Engine::get_play_time()
{
    if (duration.load() <= 0)
        return -1;
    return audio_player.get_clock_ms();
}

std::int64_t Playback_Engine::get_received_bytes()
{
    std::lock_guard<std::mutex> lock(cache_mutex);
    return stream_cache ? stream_cache->get_received() : -1;
}

std::int64_t Playback_Engine::get_content_length()
{
    std::lock_guard<std::mutex> lock(cache_mutex);
    return stream_cache ? stream_cache->get_content_length() : -1;
}

void Playback_Engine::demux_thread_main()
{
    for (;;) {
        std::string url;
        bool is_page;
        std::uint64_t generation;
        {
            std::unique_lock<std::mutex> lock(mutex);
            idle = true;
            changed.notify_all();
            changed.wait(lock, [this] { return quitting || request_pending; });
            if (quitting)
                return;
            url = request_url;
            is_page = request_is_page;
            generation = request_generation;
            request_pending = false;
            cancelled = false;
            idle = false;
        }
        play_stream(url, is_page);
        bool ended_by_itself;
        {
            std::lock_guard<std::mutex> lock(mutex);
            reading_stopped = true;
            loading = request_pending; // still loading when a newer play waits
            ended_by_itself = !cancelled;
        }
        if (ended_by_itself && reports.ended)
            reports.ended(generation);
    }
}

void Playback_Engine::play_stream(const std::string& address, bool is_page)
{
    std::string url = address;
    if (is_page && !resolve_page(address, url))
        return;
    // The cache is made and published before the open, so a stop can end
    // an open that waits for the first data.
    std::shared_ptr<Http_Stream_Cache> cache;
    if (is_http_address(url))
        cache = std::make_shared<Http_Stream_Cache>();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (cancelled)
            return;
        std::lock_guard<std::mutex> cache_lock(cache_mutex);
        stream_cache = cache;
    }
    // A play that ended by itself has played out: its paths stay open,
    // idle, until the owner's stop.
    if (open_stream(url, cache))
        read_loop();
    close_stream();
}

bool Playback_Engine::resolve_page(const std::string& page_url, std::string& stream_url)
{
    YouTube_Client client;
    client.set_stop_flag(&cancelled);
    {
        // Published under the lock, so a stop either finds it and wakes
        // its transfer or was seen here and nothing is fetched.
        std::lock_guard<std::mutex> lock(mutex);
        if (cancelled)
            return false;
        page_client = &client;
    }
    const bool resolved = client.get_video_url(page_url, stream_url);
    std::lock_guard<std::mutex> lock(mutex);
    page_client = nullptr;
    return resolved && !cancelled;
}

bool Playback_Engine::open_stream(const std::string& url,
                                  const std::shared_ptr<Http_Stream_Cache>& cache)
{
    video_stream_index = audio_stream_index = -1;
    format_context = open_stream_input(url, cache, &cancelled);
    if (!format_context || cancelled)
        return false;
    if (avformat_find_stream_info(format_context, nullptr) < 0)
        return false;
    video_stream_index = first_stream_of_type(format_context, AVMEDIA_TYPE_VIDEO);
    audio_stream_index = first_stream_of_type(format_context, AVMEDIA_TYPE_AUDIO);
    // A file needs both a picture and a sound to play.
    if (video_stream_index < 0 || audio_stream_index < 0)
        return false;
    return open_paths();
}

bool Playback_Engine::open_paths()
{
    // Under the lock, so that a stop either finds the paths open and closes
    // them, or is seen here and nothing opens (no sound after a stop).
    std::lock_guard<std::mutex> lock(mutex);
    if (cancelled)
        return false;
    // Without SDL's audio the sound is not heard, but the picture plays:
    // the audio player then keeps its clock by the wall clock.
    if (!audio_library_held)
        audio_library_held = start_audio_library();
    stream_gate.reset();
    const AVStream* video = format_context->streams[video_stream_index];
    const AVStream* audio = format_context->streams[audio_stream_index];
    timeline = File_Timeline(start_ms(format_context), {video->time_base, audio->time_base});
    // The clock counts from the file's start.
    const bool opened = video_decoder.open(video)
        && video_player.open(video_decoder.get_width(), video_decoder.get_height(),
                             video_decoder.get_pixel_format())
        && audio_decoder.open(audio) && audio_player.open(0);
    if (!opened) {
        close_paths();
        return false;
    }
    if (open_paused)
        audio_player.pause();
    duration.store(whole_seconds(format_context->duration));
    reading_stopped = false;
    loading = false;
    if (reports.opened)
        reports.opened(open_paused);
    return true;
}

void Playback_Engine::read_loop()
{
    AVPacket* packet = av_packet_alloc();
    bool at_end = false;
    while (packet && read_ahead.wait_for_room(cancelled)) {
        // No lock is held while FFmpeg reads: a stream that waits for data
        // holds up neither a stop nor any other player.
        if (av_read_frame(format_context, packet) < 0) {
            std::printf("read frame fail\n");
            std::fflush(stdout);
            at_end = true;
            break;
        }
        const bool is_picture = packet->stream_index == video_stream_index;
        if (is_picture || packet->stream_index == audio_stream_index) {
            const File_Timeline::Placement placed =
                timeline.follow(is_picture ? File_Timeline::pictures : File_Timeline::sound, packet);
            // Before the packet is handed over: that stream's sound or
            // pictures before its time are in the decoders' hands.
            if (placed.believed)
                stream_gate.note_read(is_picture ? Stream_Gate::pictures_read : Stream_Gate::sound_read,
                                      placed.time);
            if (is_picture)
                video_decoder.push_packet(packet);
            else
                audio_decoder.push_packet(packet);
            // The file was read on: a piece of sound held for the sound
            // after it may be past where any can come.
            audio_decoder.file_read_on();
        }
        // Taken packets were moved out; refused and other ones are ours.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (at_end)
        play_out();
}

void Playback_Engine::play_out()
{
    // No picture is due after the file's end, whatever its stamp says.
    const std::int64_t end = timeline.end_ms();
    if (end != File_Timeline::no_time)
        video_player.set_input_end(end);
    // Empty packets make the decoders give out what they hold back.
    AVPacket* flush = av_packet_alloc();
    if (flush) {
        video_decoder.push_packet(flush);
        audio_decoder.push_packet(flush);
        av_packet_free(&flush);
    }
    std::unique_lock<std::mutex> lock(mutex);
    // Nothing more comes: the clock runs on to the last picture. Not after
    // a stop, whose close has reset the gate for the next stream.
    if (!cancelled)
        stream_gate.note_end();
    while (!cancelled && !played_out())
        changed.wait_for(lock, play_out_poll);
}

bool Playback_Engine::played_out()
{
    return video_decoder.is_idle() && video_player.get_queued_count() == 0
        && audio_decoder.is_idle() && audio_player.get_queued_bytes() == 0;
}

void Playback_Engine::close_paths()
{
    // Players before their decoders: a decode waiting for a picture slot or
    // ring room is released by its player's close.
    video_player.close();
    video_decoder.close();
    audio_player.close();
    audio_decoder.close();
    stream_gate.reset();
}

void Playback_Engine::close_stream()
{
    close_stream_input(&format_context);
    video_stream_index = audio_stream_index = -1;
    // The cache (and its file) goes with the last reference, held by
    // play_stream until the demux thread reports itself idle; never under
    // the queries' lock, as its end waits for its transfer thread.
    std::lock_guard<std::mutex> cache_lock(cache_mutex);
    stream_cache.reset();
}

