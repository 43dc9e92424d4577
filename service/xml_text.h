#pragma once
// Text written into the service's XML and HTML documents.

#include <string>

// `text` with & < > ' " written as entities: safe in element text and in
// attribute values of either quote.
std::string xml_escape(const std::string& text);

// Seconds since 1970 as the feeds write times: "2008-07-15T10:20:30.000Z".
std::string feed_time(long long seconds);
