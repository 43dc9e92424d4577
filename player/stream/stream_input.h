#pragma once
// player/stream: where a player's bytes come from. The stream cache over
// an http transfer, a local file, and the inputs the demuxer reads through.
//
// Opening a stream for the demuxer through the program's own inputs:
// "http://" and "https://" addresses through a stream cache, "file:///"
// addresses from the local file. Nothing else is opened: the demuxer is
// FLV's, never one found by probing, and FFmpeg may open no address of its
// own (an HLS playlist or other redirecting format named ".flv" is refused
// before it can make a request outside the cache's limits and stop).
//
// For an http address the caller makes the cache first and keeps its own
// reference: it can publish it before the open, stop it from another
// thread to end an open that waits for data, and read its counters while
// the stream plays.
//
//   auto cache = is_http_address(url) ? std::make_shared<Http_Stream_Cache>() : nullptr;
//   AVFormatContext* input = open_stream_input(url, cache, &stop_flag);
//   ...
//   close_stream_input(&input);

#include "player/stream/http_stream_cache.h"

#include <atomic>
#include <memory>
#include <string>

extern "C" {
struct AVFormatContext;
}

// Starts the cache (http addresses) and opens the stream's format context
// on a custom I/O context over the source; the stream information is not
// read yet. Null when the address is neither http nor "file:///", an http
// address comes without a cache, the source cannot be opened, does not
// begin as an FLV file, or the demuxer does not take what it reads (also
// when the cache was stopped). Once `*interrupt` (when given) turns true,
// every read of the stream and every wait of FFmpeg's ends at once with
// an error: tie it to the owner's stop.
AVFormatContext* open_stream_input(const std::string& url,
                                   const std::shared_ptr<Http_Stream_Cache>& cache,
                                   const std::atomic<bool>* interrupt = nullptr);

// Closes the format context, its I/O context with its buffer, and the
// source; the cache is deleted once no other reference holds it. Sets
// `*input` to null; nothing for null.
void close_stream_input(AVFormatContext** input);
