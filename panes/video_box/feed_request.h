#pragma once
// One request of the Video Box pane as it was posted: kept so that the list
// it filled can be paged and, when it fails, the list can say which failed.

#include <string>

struct Feed_Request {
    enum Kind { NONE, VIDEOS, AUTHOR, FEED };
    Kind kind = NONE;
    std::string text; // the search text, the author or the feed id
    int start_index = 1;
    int order = 0; // a text search's order code
};

// The list's title while the request runs, e.g. "Getting Feed: top_rated".
std::string status_title(const Feed_Request& request);
// The translated line the list shows when the request ended in failure,
// e.g. "Getting Feed: top_rated failed".
std::string failure_line(const Feed_Request& request);
