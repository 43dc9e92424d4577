#pragma once
// Bodies a sound service never sends, for the tests of a client that must
// survive them:
// - "/test/huge.png": a PNG of 20000 × 20000 pixels in some 50 KB;
// - "/test/playlist.flv": an HLS playlist under a video's name, whose one
//   segment, "/test/segment.ts", sends nothing until the service stops;
// - feed paths under a prefix given to serve_endless_feed: one feed
//   document that never ends, its entries repeated until the client hangs
//   up or the service stops;
// - a path given to serve_body: the bytes given, as they are; they are
//   answered as the service's own replies are, so the pacing hooks apply.

#include "service/catalogue.h"
#include "service/service_message.h"
#include "service/stop_signal.h"

#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class Hostile_Bodies {
public:
    void serve_endless_feed(const std::string& path_prefix);
    void serve_body(const std::string& path, const std::string& body, const std::string& content_type);
    void clear();

    // Answers the addresses above but serve_body's; false, `response`
    // untouched, for any other request.
    bool answer(const Catalogue& catalogue, const Service_Request& request,
                httplib::Response& response, Stop_Signal& stop) const;
    // The reply of a path given to serve_body; false for any other path.
    bool body_for(const std::string& path, Service_Reply& reply) const;

    // The playlist "/test/playlist.flv" sends, naming its segment on `host`.
    static std::string hls_playlist(const std::string& host);

private:
    struct Body {
        std::string bytes;
        std::string content_type;
    };

    bool endless_feed_for(const std::string& path) const;

    mutable std::mutex mutex;
    std::vector<std::string> endless_feed_prefixes;
    std::map<std::string, Body> bodies; // by path
};
