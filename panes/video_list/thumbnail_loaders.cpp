#include "panes/video_list/thumbnail_loaders.h"

#include "client/curl_body_writer.h"
#include "client/curl_transfer.h"
#include "client/wakeable_transfer.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

struct Thumbnail_Loaders::Loader {
    std::thread thread; // the owner's
    // Set to end the running transfer, which `transfer` then sees at once.
    std::atomic<bool> abort{false};
    Wakeable_Transfer transfer;
    // Under the crew's mutex.
    bool delivering = false;
    bool retired = false; // no longer one of the list's loaders
    bool ended = false;   // its thread touches nothing of the crew any more
};

// What the owner and its threads share; each thread holds it to its end.
struct Thumbnail_Loaders::Crew {
    explicit Crew(Delivery deliver) : deliver(std::move(deliver)) {}

    void run(Loader& self);
    void abort_transfers();

    const Delivery deliver;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    unsigned list = 0;
    std::vector<std::string> queue; // newest last
    std::set<std::string> asked;    // queued, being fetched or fetched, for `list`
    std::list<Loader> loaders;      // a list: each thread keeps the address of its own
    int serving_count = 0;          // loaders that take the list's requests
    int retired_count = 0;          // retired loaders whose thread has not ended
};

namespace {

bool fetch(const std::string& url, const std::atomic<bool>& abort, Wakeable_Transfer& run, std::string& body)
{
    Curl_Easy transfer = open_transfer(url, &abort);
    if (!transfer)
        return false;
    Curl_Body_Writer sink([&body](const char* block, size_t size) {
        body.append(block, size);
        return true;
    });
    sink.attach(transfer.get(), &abort, THUMBNAIL_BODY_MAX);
    return transfer_succeeded(transfer.get(), run.run(transfer.get(), abort));
}

} // namespace

Thumbnail_Loaders::Thumbnail_Loaders(Delivery deliver) : crew(std::make_shared<Crew>(std::move(deliver)))
{
    std::lock_guard<std::mutex> lock(crew->mutex);
    start_loaders();
}

Thumbnail_Loaders::~Thumbnail_Loaders()
{
    stop();
}

unsigned Thumbnail_Loaders::start_list()
{
    std::vector<std::thread> ended;
    std::lock_guard<std::mutex> lock(crew->mutex);
    ++crew->list;
    crew->queue.clear();
    crew->asked.clear();
    crew->abort_transfers();
    for (auto loader = crew->loaders.begin(); loader != crew->loaders.end();) {
        if (loader->ended) {
            ended.push_back(std::move(loader->thread));
            loader = crew->loaders.erase(loader);
            continue;
        }
        if (loader->delivering && !loader->retired) {
            loader->retired = true;
            --crew->serving_count;
            ++crew->retired_count;
        }
        ++loader;
    }
    start_loaders();
    // What is left of an ended thread takes no lock.
    for (std::thread& thread : ended)
        if (thread.joinable())
            thread.join();
    return crew->list;
}

void Thumbnail_Loaders::request(const std::string& url)
{
    {
        std::lock_guard<std::mutex> lock(crew->mutex);
        if (crew->stopping || !crew->asked.insert(url).second)
            return;
        crew->queue.push_back(url);
    }
    crew->wake.notify_one();
}

void Thumbnail_Loaders::stop()
{
    std::vector<std::thread> fetching;
    {
        std::lock_guard<std::mutex> lock(crew->mutex);
        crew->stopping = true;
        crew->queue.clear();
        crew->abort_transfers();
        for (Loader& loader : crew->loaders) {
            if (!loader.thread.joinable())
                continue;
            // A thread not delivering now never will, and its transfer
            // ends at once; a delivery ends on its own thread.
            if (loader.delivering)
                loader.thread.detach();
            else
                fetching.push_back(std::move(loader.thread));
        }
    }
    crew->wake.notify_all();
    for (std::thread& thread : fetching)
        thread.join();
}

void Thumbnail_Loaders::start_loaders()
{
    while (!crew->stopping && crew->serving_count < THUMBNAIL_LOADER_COUNT &&
           crew->serving_count + crew->retired_count < THUMBNAIL_THREAD_MAX) {
        Loader& loader = crew->loaders.emplace_back();
        loader.thread = std::thread([shared = crew, &loader] { shared->run(loader); });
        ++crew->serving_count;
    }
}

void Thumbnail_Loaders::Crew::abort_transfers()
{
    for (Loader& loader : loaders) {
        loader.abort = true;
        loader.transfer.wake();
    }
}

void Thumbnail_Loaders::Crew::run(Loader& self)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
            break;
        Fetched_Thumbnail fetched{list, queue.back(), false, std::string()};
        queue.pop_back();
        // Set again by start_list or stop while this job runs.
        self.abort = false;
        lock.unlock();
        fetched.fetched = fetch(fetched.url, self.abort, self.transfer, fetched.body);
        lock.lock();
        if (self.abort)
            continue;
        self.delivering = true;
        lock.unlock();
        deliver(std::move(fetched));
        lock.lock();
        self.delivering = false;
        if (self.retired) {
            // Back to a list that was left short of loaders while this
            // delivery held the thread.
            if (stopping || serving_count >= THUMBNAIL_LOADER_COUNT)
                break;
            self.retired = false;
            --retired_count;
            ++serving_count;
        }
    }
    if (self.retired)
        --retired_count;
    else
        --serving_count;
    self.ended = true;
}
