#pragma once
// How the Video Box pane names a feed request in the list it fills: while
// it runs and, when it fails, which one failed.

#include "client/feed_addresses.h"

#include <string>

// The list's title while the request runs, e.g. "Getting Feed: top_rated".
std::string status_title(const Feed_Request& request);
// The translated line the list shows when the request ended in failure,
// e.g. "Getting Feed: top_rated failed".
std::string failure_line(const Feed_Request& request);
