#pragma once
// The listener of one feed request. For each request: on_status first; then
// on_total_results, on_start_index and on_entry in the order their elements
// end in the document; on_finished last. All calls come on the thread that
// runs the request.

#include "client/video_entry.h"

#include <string>

// What on_finished reports.
enum Request_Status { REQUEST_SUCCEEDED = 0, REQUEST_FAILED = 1 };

class YouTube_Client_Event {
public:
    virtual ~YouTube_Client_Event() = default;

    virtual void on_status(const std::string& text) = 0;
    virtual void on_total_results(int total) = 0;
    virtual void on_start_index(int index) = 0;
    // `entry` is the client's working entry, cleared as soon as this returns:
    // keep a copy, not the reference.
    virtual void on_entry(const Video_Entry& entry) = 0;
    // REQUEST_SUCCEEDED when the transfer ended with a 2xx answer,
    // REQUEST_FAILED when it did not (refused, cut off, stopped).
    virtual void on_finished(int status) = 0;
};
