#pragma once
// A request as the routes see it and the reply they give, free of the HTTP
// library so that each route is plain code.

#include "service/url_text.h"

#include <string>

struct Service_Request {
    std::string method;
    std::string path;  // percent-decoded, origin form ("/feeds/api/videos")
    Query query;       // percent-decoded; "+" stays a plus
    std::string host;  // the host the request came to: addresses in replies use it
    std::string body;
};

struct Service_Reply {
    int status = 200;
    std::string content_type = "text/plain; charset=UTF-8";
    std::string body;
    std::string location; // redirect target; empty when none
};

Service_Reply text_reply(int status, const std::string& text);
Service_Reply redirect_reply(const std::string& location);
