#pragma once
// One "http" stream: a transfer thread writes the resource into a cache
// file while the demuxer reads the same file behind it. Reads wait for the
// data they need; stop() ends the transfer promptly from any thread, after
// which reads return end of file.
//
// A cache serves one address. Create it before the stream is opened and
// share it with whoever may stop the open: stop() is safe from any thread
// at any time, also before start() and while start() or read() wait.

#include "client/wakeable_transfer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>
#include <string>
#include <thread>

// How far a cache file may grow. A stream that would pass either bound
// ends there, as if the server had ended it.
struct Stream_Cache_Limits {
    std::int64_t max_file_bytes = std::int64_t{4} << 30;
    // The transfer ends before the file system has less free than this.
    std::int64_t min_free_disk_bytes = std::int64_t{100} << 20;
};

class Http_Stream_Cache {
public:
    // Starts the transfer thread.
    explicit Http_Stream_Cache(Stream_Cache_Limits limits = Stream_Cache_Limits());
    ~Http_Stream_Cache();   // stops, ends the thread, deletes the cache file
    Http_Stream_Cache(const Http_Stream_Cache&) = delete;
    Http_Stream_Cache& operator=(const Http_Stream_Cache&) = delete;

    // Hands `url` to the transfer thread and returns once its cache file is
    // open or the transfer gave up (no free name, no file, stopped). Only the
    // first call of a cache starts a transfer. A cache that never got a file
    // reads as empty.
    void start(const std::string& url);

    // Up to `length` bytes at the read position, waiting while the transfer
    // runs and the bytes (with the read-ahead margin) have not arrived.
    // 0 at the end of the data, after stop() and without a file.
    int read(void* buffer, int length);

    // whence SEEK_SET, SEEK_CUR, or SEEK_END (from the announced length).
    // Returns the new read position; -1, with the position unchanged, for a
    // position before the start or an end that was not announced.
    std::int64_t seek(std::int64_t offset, int whence);

    // Ends a running transfer and returns once the transfer thread has let
    // go of it, within a bound even when the server sends nothing. The
    // bytes of an ended transfer stay readable; a stopped one reads as
    // ended.
    void stop();

    // Lock-free, from any thread.
    std::int64_t get_received() const { return received; }
    std::int64_t get_content_length() const { return content_length; }

    // The cache file's path; empty until one was created.
    std::string cache_file_name() const;

private:
    void thread_main();
    void download(const std::string& url);
    static size_t on_curl_write(char* data, size_t size, size_t count, void* cache);
    // Under `mutex`: how much of a `length`-byte block the limits let in.
    size_t bytes_allowed(size_t length) const;

    const Stream_Cache_Limits limits;
    std::thread transfer_thread;
    mutable std::mutex mutex;
    std::condition_variable request;   // the transfer thread: a URL, or quit
    std::condition_variable progress;  // readers, start and stop: any change

    // Under `mutex`.
    bool started = false;          // start() was called
    bool start_answered = false;   // the transfer opened its file or gave up
    bool downloading = false;      // a transfer with an open file runs
    bool transfer_busy = false;    // the thread holds a transfer
    bool stopped = false;
    bool quitting = false;
    std::string file_name;
    std::string request_url;
    FILE* file = nullptr;
    std::int64_t read_offset = -1;

    // The transfer thread's own: the running transfer, null outside one.
    CURL* curl = nullptr;
    Wakeable_Transfer transfer_run; // woken by stop

    std::atomic<bool> stop_requested{false};
    std::atomic<std::int64_t> content_length{-1};
    std::atomic<std::int64_t> received{0};
};
