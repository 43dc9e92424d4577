#include "player/stream/stream_input.h"

#include "player/stream/file_input.h"
#include "player/stream/http_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int io_buffer_size = 32768;

int read_source(void* source, std::uint8_t* buffer, int size)
{
    return static_cast<Input_Source*>(source)->read_packet(buffer, size);
}

std::int64_t seek_source(void* source, std::int64_t offset, int whence)
{
    return static_cast<Input_Source*>(source)->seek(offset, whence);
}

bool starts_with(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::unique_ptr<Input_Source> open_source(const std::string& url,
                                          const std::shared_ptr<Http_Stream_Cache>& cache)
{
    if (is_http_stream_url(url)) {
        if (!cache)
            return nullptr;
        cache->start(url);
        return std::make_unique<Http_Input>(cache);
    }
    if (starts_with(url, "file:///"))
        return File_Input::open(url);
    return nullptr;
}

// Frees an I/O context made here: its buffer (FFmpeg may have replaced the
// first one) and its source.
void free_io_context(AVIOContext* io)
{
    if (!io)
        return;
    delete static_cast<Input_Source*>(io->opaque);
    av_freep(&io->buffer);
    avio_context_free(&io);
}

} // namespace

bool is_http_stream_url(const std::string& url)
{
    return starts_with(url, "http://") || starts_with(url, "https://");
}

AVFormatContext* open_stream_input(const std::string& url,
                                   const std::shared_ptr<Http_Stream_Cache>& cache)
{
    std::unique_ptr<Input_Source> source = open_source(url, cache);
    if (!source)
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
    // On failure FFmpeg frees the format context but leaves a caller's I/O.
    if (avformat_open_input(&input, url.c_str(), nullptr, nullptr) < 0) {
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
