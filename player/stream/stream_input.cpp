#include "player/stream/stream_input.h"

#include "core/url/address_scheme.h"
#include "player/stream/file_input.h"
#include "player/stream/http_input.h"

#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int io_buffer_size = 32768;

// What the I/O context reads from: the source, and the owner's stop.
struct Stream_Source {
    std::unique_ptr<Input_Source> input;
    const std::atomic<bool>* interrupt;

    bool interrupted() const { return interrupt && interrupt->load(); }
};

int read_source(void* opaque, std::uint8_t* buffer, int size)
{
    auto* source = static_cast<Stream_Source*>(opaque);
    if (source->interrupted())
        return AVERROR_EXIT;
    return source->input->read_packet(buffer, size);
}

std::int64_t seek_source(void* opaque, std::int64_t offset, int whence)
{
    auto* source = static_cast<Stream_Source*>(opaque);
    if (source->interrupted())
        return AVERROR_EXIT;
    return source->input->seek(offset, whence);
}

// FFmpeg asks this between its steps and while it waits.
int interrupt_requested(void* interrupt)
{
    return static_cast<const std::atomic<bool>*>(interrupt)->load() ? 1 : 0;
}

// A demuxer that would open further addresses itself (segments, playlists,
// references) is refused whatever it asks for.
int refuse_nested_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

std::unique_ptr<Input_Source> open_source(const std::string& url,
                                          const std::shared_ptr<Http_Stream_Cache>& cache)
{
    if (is_http_address(url)) {
        if (!cache)
            return nullptr;
        cache->start(url);
        return std::make_unique<Http_Input>(cache);
    }
    if (is_local_file_address(url))
        return File_Input::open(url);
    return nullptr;
}

// True when the source begins with FLV's signature; reads it and goes
// back to the start. The FLV demuxer itself takes any bytes as a header.
bool begins_as_flv(Input_Source& input)
{
    static const char signature[] = "FLV";
    std::uint8_t head[sizeof signature - 1];
    size_t have = 0;
    while (have < sizeof head) {
        const int count = input.read_packet(head + have, static_cast<int>(sizeof head - have));
        if (count <= 0)
            return false;
        have += static_cast<size_t>(count);
    }
    return std::memcmp(head, signature, sizeof head) == 0 && input.seek(0, SEEK_SET) == 0;
}

// Frees an I/O context made here: its buffer (FFmpeg may have replaced the
// first one) and its source.
void free_io_context(AVIOContext* io)
{
    if (!io)
        return;
    delete static_cast<Stream_Source*>(io->opaque);
    av_freep(&io->buffer);
    avio_context_free(&io);
}

} // namespace

AVFormatContext* open_stream_input(const std::string& url,
                                   const std::shared_ptr<Http_Stream_Cache>& cache,
                                   const std::atomic<bool>* interrupt)
{
    const AVInputFormat* flv = av_find_input_format("flv");
    auto source = std::make_unique<Stream_Source>(Stream_Source{open_source(url, cache), interrupt});
    if (!flv || !source->input || source->interrupted() || !begins_as_flv(*source->input))
        return nullptr;
    auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_size));
    if (!buffer)
        return nullptr;
    AVIOContext* io = avio_alloc_context(buffer, io_buffer_size, 0, source.get(),
                                         read_source, nullptr, seek_source);
    if (!io) {
        av_free(buffer);
        return nullptr;
    }
    source.release(); // the I/O context owns it now
    AVFormatContext* input = avformat_alloc_context();
    if (!input) {
        free_io_context(io);
        return nullptr;
    }
    input->pb = io;
    input->io_open = refuse_nested_open;
    if (interrupt)
        input->interrupt_callback = {interrupt_requested, const_cast<std::atomic<bool>*>(interrupt)};
    // No protocol of FFmpeg's own, and no demuxer but FLV's.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "", 0);
    av_dict_set(&options, "format_whitelist", "flv", 0);
    // On failure FFmpeg frees the format context but leaves a caller's I/O.
    const int opened = avformat_open_input(&input, url.c_str(), flv, &options);
    av_dict_free(&options);
    if (opened < 0) {
        free_io_context(io);
        return nullptr;
    }
    return input;
}

void close_stream_input(AVFormatContext** input)
{
    if (!input || !*input)
        return;
    AVIOContext* io = (*input)->pb;
    avformat_close_input(input);
    free_io_context(io);
}
