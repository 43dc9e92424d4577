#pragma once
// Request targets: the origin form ("/watch?v=ID") and the absolute form a
// client sends through a proxy ("http://www.youtube.com/watch?v=ID"). The
// service answers the absolute form for its own host names only: it is
// never a general proxy.

#include <string>

struct Request_Target {
    bool refused = false;    // an absolute address on another host
    std::string host;        // the absolute address's host (with its port); empty in origin form
    std::string origin_form; // the path and query
};

// `own_host` is the service's own "address:port".
Request_Target read_request_target(const std::string& target, const std::string& own_host);

// The real service's host names, which the service answers as its own.
bool is_service_host_name(const std::string& host);
