#pragma once
// The thread that serves one download: it resolves the item's page to its
// stream address and writes the stream into the item's file, one run per
// start. The item outlives the worker and stays at its address. A run
// empties the file only once the stream answers with success, so a run
// that fails before that leaves the file as it was.

#include "client/wakeable_transfer.h"
#include "stores/download/download_item.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <curl/curl.h>
#include <mutex>
#include <string>
#include <thread>

class Download_Worker {
public:
    // Binds the worker to `item` and starts its idle thread. For an item
    // with a known size, `received` starts as what already lies on disk.
    explicit Download_Worker(Download_Item* item);
    // Stops a run and ends the thread; returns within a bound, also while a
    // server has stopped sending.
    ~Download_Worker();
    Download_Worker(const Download_Worker&) = delete;
    Download_Worker& operator=(const Download_Worker&) = delete;

    // Hands the idle worker a run and returns once it has opened its file or
    // given up; nothing while a run is under way.
    void start();
    // Ends a run under way and returns once the worker is idle; nothing
    // while it is idle.
    void stop();
    // Tells the worker to end its run and its thread, without waiting, so
    // that many workers can wind down at once before each is destroyed.
    void begin_shutdown();

    // Stream size (-1 when none was announced) and bytes written by the
    // current or last run (until a run's stream answers: by the run before,
    // or what lay on disk).
    int64_t content_length() const { return length; }
    int64_t received() const { return written; }

private:
    void thread_main();
    void run();
    // The target opened for writing at byte 0 without emptying it; created
    // when missing. Null when it cannot be opened.
    static FILE* open_keeping_content(const std::string& path);
    // The transfer of one run; true when the whole stream reached the file.
    bool transfer(const std::string& stream_url);
    // Once the stream answers with success: learns its size and empties the
    // file. False when the file cannot be emptied.
    bool begin_file(CURL* curl);
    bool write_block(const char* block, size_t size);
    // After a failed write: `written` becomes what the file holds.
    void count_bytes_on_disk();

    Download_Item* const item;

    std::mutex mutex;
    std::condition_variable start_cond; // the idle thread waits for a start or the end
    std::condition_variable done_cond;  // a run opened its file, or the thread is idle
    bool started = false;         // the thread has reached its idle wait
    bool running = false;         // a run is under way
    bool downloading = false;     // the run has opened its file
    bool start_requested = false; // a start not yet taken
    bool quit = false;            // the thread ends at its idle wait

    std::atomic<bool> stop_requested{false}; // ends the run's network work
    std::atomic<int64_t> length;
    std::atomic<int64_t> written{0};

    // Used by the worker thread alone.
    FILE* file = nullptr;
    std::unique_ptr<char[]> write_buffer; // the file's, while it is open
    Wakeable_Transfer transfer_run; // woken by a stop

    std::thread thread; // last: starts once everything above is ready
};
