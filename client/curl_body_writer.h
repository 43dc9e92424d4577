#pragma once
// The write callback of the downloads, the feed requests, the thumbnail
// fetches and the update check: the body of a 2xx answer goes block by
// block to its owner's writer (a file, the feed parser, memory), and
// anything else ends the transfer: a stop, an error page (never the wanted
// body), more bytes than the owner allows (they must not fill the disk or
// the memory) or a failed write.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <curl/curl.h>
#include <functional>

class Curl_Body_Writer {
public:
    // Stores one block; false when it could not.
    using Write = std::function<bool(const char* block, size_t size)>;
    // Runs once, before the first block of a 2xx answer is written, so the
    // owner touches its file only once the server has said yes; false ends
    // the transfer.
    using Begin = std::function<bool()>;

    explicit Curl_Body_Writer(Write write, Begin begin = {});

    // Makes `handle` hand its body to this writer from now on, with every
    // count cleared: refused once `*stop` (when given) turns true or when it
    // would exceed `limit` bytes (none when negative).
    void attach(CURL* handle, const std::atomic<bool>* stop, int64_t limit = -1);

    bool began() const { return begun; }
    int64_t written() const { return taken; }
    bool too_long() const { return exceeded; }
    bool write_failed() const { return failed; }

private:
    static size_t on_curl_write(char* block, size_t size, size_t count, void* writer);
    size_t take(const char* block, size_t bytes);

    const Write write;
    const Begin begin;

    // Used by the transfer's thread alone.
    CURL* handle = nullptr;
    const std::atomic<bool>* stop = nullptr;
    int64_t limit = -1;
    int64_t taken = 0;
    bool begun = false;
    bool exceeded = false;
    bool failed = false;
};
