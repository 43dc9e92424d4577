/*
 * Searches for the id on its own thread from construction and reports the first result through
 * done; destruction raises stopping, wakes the transfer and joins.
 */
#include "client/video_lookup.h"

#include <vector>

Video_Lookup::Video_Lookup(const std::string& video_id, Done done) : done(std::move(done))
{
    client.set_stop_flag(&stopping);
    thread = std::thread(&Video_Lookup::run, this, video_id);
}

Video_Lookup::~Video_Lookup()
{
    stopping = true;
    client.wake();
    thread.join();
}

void Video_Lookup::run(const std::string& video_id)
{
    std::vector<Video_Entry> results;
    int total = 0;
    const bool found = client.search_videos(video_id, 1, ORDER_VIEW_COUNT, results, total)
                       && !results.empty();
    // A lookup being destroyed reports nothing, even when the search had already ended.
    if (stopping)
        return;
    done(found ? results.front() : Video_Entry());
}
