#pragma once
// Looks a video up by its id on a thread of its own, so that no window waits
// for the service: the first result of a text search for the id.

#include "client/youtube_client.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class Video_Lookup {
public:
    // Called once, on the lookup's thread, with the first result, or with
    // an empty entry when the search failed or found nothing; not at all
    // when the lookup is destroyed first.
    using Done = std::function<void(const Video_Entry& first)>;

    Video_Lookup(const std::string& video_id, Done done);
    // Ends the transfer at once and joins the thread.
    ~Video_Lookup();
    Video_Lookup(const Video_Lookup&) = delete;
    Video_Lookup& operator=(const Video_Lookup&) = delete;

private:
    void run(const std::string& video_id);

    Done done;
    std::atomic<bool> stopping{false};
    YouTube_Client client;
    std::thread thread;
};
