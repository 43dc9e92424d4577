#include "panes/video_list/thumbnail_loaders.h"

#include "client/curl_transfer.h"

namespace {

struct Body_Sink {
    std::string* body;
};

size_t append_body(char* data, size_t size, size_t count, void* user)
{
    std::string& body = *static_cast<Body_Sink*>(user)->body;
    const size_t length = size * count;
    // Returning less than was given ends the transfer with an error.
    if (length > THUMBNAIL_BODY_MAX - body.size())
        return 0;
    body.append(data, length);
    return length;
}

} // namespace

Thumbnail_Loaders::Thumbnail_Loaders(Delivery deliver, int thread_count)
    : deliver(std::move(deliver)), abort_flags(new std::atomic<bool>[static_cast<size_t>(thread_count)])
{
    for (int i = 0; i < thread_count; ++i)
        abort_flags[static_cast<size_t>(i)] = false;
    for (int i = 0; i < thread_count; ++i)
        threads.emplace_back(&Thumbnail_Loaders::run, this, static_cast<size_t>(i));
}

Thumbnail_Loaders::~Thumbnail_Loaders()
{
    stop();
}

unsigned Thumbnail_Loaders::start_list()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++list;
    queue.clear();
    asked.clear();
    for (size_t i = 0; i < threads.size(); ++i)
        abort_flags[i] = true;
    return list;
}

void Thumbnail_Loaders::request(const std::string& url)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping || !asked.insert(url).second)
            return;
        queue.push_back(url);
    }
    wake.notify_one();
}

void Thumbnail_Loaders::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        queue.clear();
        for (size_t i = 0; i < threads.size(); ++i)
            abort_flags[i] = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
}

void Thumbnail_Loaders::run(size_t loader)
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            job = {list, queue.back()};
            queue.pop_back();
            // Set again by start_list or stop while this job runs.
            abort_flags[loader] = false;
        }
        Fetched_Thumbnail fetched{job.list, job.url, false, std::string()};
        fetched.fetched = fetch(job.url, abort_flags[loader], fetched.body);
        if (!abort_flags[loader])
            deliver(std::move(fetched));
    }
}

bool Thumbnail_Loaders::fetch(const std::string& url, const std::atomic<bool>& stop, std::string& body)
{
    Curl_Easy transfer = open_transfer(url, &stop);
    if (!transfer)
        return false;
    Body_Sink sink{&body};
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(transfer.get());
    return transfer_succeeded(transfer.get(), result);
}
