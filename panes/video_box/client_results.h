#pragma once
// What one feed request reported, handed from the client worker to the
// GUI thread as a copy of its own.

#include "client/video_entry.h"

#include <vector>

struct Client_Results {
    std::vector<Video_Entry> entries;
    int start_index = 0; // 1-based, the last the service reported
    int total = 0;
    bool failed = false; // the request did not end with a whole answer
    // The worker's number of the request: tells a hand-over of a request
    // whose place a later one took.
    unsigned request_number = 0;
};
