#pragma once
// The "http" source: the stream cache behind an "http://" or "https://"
// address. The source holds the cache alive while the demuxer reads it.

#include "player/stream/http_stream_cache.h"
#include "player/stream/input_source.h"

#include <memory>

class Http_Input : public Input_Source {
public:
    explicit Http_Input(std::shared_ptr<Http_Stream_Cache> cache) : cache(std::move(cache)) {}

    int read_packet(std::uint8_t* buffer, int size) override;
    // AVSEEK_SIZE answers the bytes received so far.
    std::int64_t seek(std::int64_t offset, int whence) override;

private:
    std::shared_ptr<Http_Stream_Cache> cache;
};
