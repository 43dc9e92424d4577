#pragma once
// What one feed request reported, handed from the client worker to the
// GUI thread as a copy of its own.

#include "client/video_entry.h"

#include <vector>

struct Client_Results {
    std::vector<Video_Entry> entries;
    int start_index = 0; // 1-based, the last the service reported
    int total = 0;
    // How many requests the worker had ended with this one: tells a
    // hand-over from one of an earlier request that arrives late.
    unsigned request_number = 0;
};
