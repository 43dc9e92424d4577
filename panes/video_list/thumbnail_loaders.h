#pragma once
// Threads that fetch the thumbnails of the result list into memory, the
// newest request first. Each address is fetched at most once per list,
// whatever its outcome, so a picture that fails is not asked for again
// and again. Loaders never touch a window: every outcome is handed to
// `deliver` on the loader's thread, tagged with the list it was asked for.
//
// A delivery (a picture's decode) cannot be interrupted, so nothing here
// waits for one: a new list retires the loaders still delivering for the
// old one and starts others in their place, and a stop leaves a delivery
// under way to end on its own thread. The delivery function and all else
// such a thread touches are shared with it, so they outlive this object.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// A thumbnail body is never longer than this.
constexpr size_t THUMBNAIL_BODY_MAX = 2 * 1024 * 1024;
constexpr int THUMBNAIL_LOADER_COUNT = 5;
// Threads in all, retired ones included: a service whose pictures never
// end their decode, page after page, costs at most this many threads (and
// their decodes' memory). A list finds fewer loaders only while this many
// are held, until a decode ends and its thread serves the list again.
constexpr int THUMBNAIL_THREAD_MAX = 3 * THUMBNAIL_LOADER_COUNT;

struct Fetched_Thumbnail {
    unsigned list = 0; // the list the address was asked for
    std::string url;
    bool fetched = false; // the whole body came with a 2xx answer
    std::string body;
};

class Thumbnail_Loaders {
public:
    // Called on a loader thread at the end of every fetch for the current
    // list that was not aborted; it may take long, also after this object
    // has gone, so it must hold nothing that goes with its owner.
    using Delivery = std::function<void(Fetched_Thumbnail&& fetched)>;

    // Starts THUMBNAIL_LOADER_COUNT loaders.
    explicit Thumbnail_Loaders(Delivery deliver);
    ~Thumbnail_Loaders(); // stops
    Thumbnail_Loaders(const Thumbnail_Loaders&) = delete;
    Thumbnail_Loaders& operator=(const Thumbnail_Loaders&) = delete;

    // Forgets the queue and what was fetched, aborts the running transfers
    // and returns the new list's number. Loaders still delivering are
    // replaced, within THUMBNAIL_THREAD_MAX.
    unsigned start_list();
    // Queues `url` for the current list unless it is queued, being fetched
    // or was fetched already.
    void request(const std::string& url);
    // Aborts the running transfers and joins the threads that are not
    // delivering; requests are ignored afterwards.
    void stop();

private:
    struct Loader;
    struct Crew;

    // Under the crew's mutex.
    void start_loaders();

    std::shared_ptr<Crew> crew;
};
