#pragma once
// Threads that fetch the thumbnails of the result list into memory, the
// newest request first. Each address is fetched at most once per list,
// whatever its outcome, so a picture that fails is not asked for again
// and again. Loaders never touch a window: every outcome is handed to
// `deliver` on the loader's thread, tagged with the list it was asked for.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A thumbnail body is never longer than this.
constexpr size_t THUMBNAIL_BODY_MAX = 2 * 1024 * 1024;
constexpr int THUMBNAIL_LOADER_COUNT = 5;

struct Fetched_Thumbnail {
    unsigned list = 0; // the list the address was asked for
    std::string url;
    bool fetched = false; // the whole body came with a 2xx answer
    std::string body;
};

class Thumbnail_Loaders {
public:
    // Called on a loader thread at the end of every fetch that was not
    // aborted; it must not wait for the thread that calls `stop`.
    using Delivery = std::function<void(Fetched_Thumbnail&& fetched)>;

    explicit Thumbnail_Loaders(Delivery deliver, int thread_count = THUMBNAIL_LOADER_COUNT);
    ~Thumbnail_Loaders(); // stops
    Thumbnail_Loaders(const Thumbnail_Loaders&) = delete;
    Thumbnail_Loaders& operator=(const Thumbnail_Loaders&) = delete;

    // Forgets the queue and what was fetched, aborts the running transfers
    // and returns the new list's number.
    unsigned start_list();
    // Queues `url` for the current list unless it is queued, being fetched
    // or was fetched already.
    void request(const std::string& url);
    // Aborts the running transfers and joins the threads, which finish at
    // most a delivery under way (a thumbnail's decode is bounded in its
    // work: thumbnail_header.h); requests are ignored afterwards.
    void stop();

private:
    struct Job {
        unsigned list;
        std::string url;
    };

    void run(size_t loader);
    bool fetch(const std::string& url, const std::atomic<bool>& abort, std::string& body);

    Delivery deliver;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    unsigned list = 0;
    std::vector<std::string> queue; // newest last
    std::set<std::string> asked;    // queued, being fetched or fetched, for `list`
    // One abort flag per loader: set to end its running transfer.
    std::unique_ptr<std::atomic<bool>[]> abort_flags;
    std::vector<std::thread> threads;
};
