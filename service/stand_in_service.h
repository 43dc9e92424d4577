#pragma once
// The stand-in video service: answers on loopback what the real service's
// feed API, web host and account host once answered. Tests run it
// in-process on port 0; corvid-service runs it as a program.
//
// Fixed test addresses besides the service's own: "/loop" answers every
// request with a redirect to itself.
//
// This header is the contract between the service and its users (client
// tests, pane tests, benchmarks). Keep what is declared here stable.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct Logged_Request {
    std::string method;  // "GET", "POST"
    std::string target;  // the request target as sent: path and query (or an absolute URL in proxy form)
    std::string host;    // the Host header
    std::string referer; // the Referer header, empty when none
    std::string body;
};

// How the bodies of matching responses are sent (test hooks). A stalled
// body without a piece size sends half of itself first.
struct Body_Pacing {
    size_t piece_size = 0;                      // 0: the whole body at once
    std::chrono::milliseconds pause{0};         // between pieces
    bool stall_after_first_piece = false;       // send one piece, then nothing until stop()
    size_t cut_after_bytes = 0;                 // 0: whole body; else close the connection after this many bytes
};

class Stand_In_Service {
public:
    // `media_dir` holds the generated FLV files and thumbnails; empty means
    // the directory the build generated.
    explicit Stand_In_Service(const std::string& media_dir = std::string());
    ~Stand_In_Service(); // stops
    Stand_In_Service(const Stand_In_Service&) = delete;
    Stand_In_Service& operator=(const Stand_In_Service&) = delete;

    // Listens on `address`:`port` (0: a free port). Returns once the service
    // accepts connections; false when it cannot listen.
    bool start(const std::string& address = "127.0.0.1", int port = 0);
    // Returns promptly, also while a stalled response is being sent.
    void stop();

    int port() const;
    // "127.0.0.1:PORT": what the client's host settings take.
    std::string host() const;

    // Every request seen, oldest first.
    std::vector<Logged_Request> requests() const;
    void clear_requests();

    // Test hooks; each applies to requests whose path starts with
    // `path_prefix`, until clear_hooks().
    void pace_responses(const std::string& path_prefix, const Body_Pacing& pacing);
    void fail_responses(const std::string& path_prefix, int status);
    void clear_hooks();

    // The catalogue's video ids, in catalogue order.
    std::vector<std::string> video_ids() const;
    // The ids of the videos whose sound is `codec`: "mp3", "nellymoser",
    // "pcm" or "adpcm"; in catalogue order.
    std::vector<std::string> video_ids_with_sound(const std::string& codec) const;
    // The FLV file "/get_video" serves for `id`; empty for an unknown id.
    std::string video_file(const std::string& id) const;
    // The access token of `id` as "/get_video" wants it (unescaped); it
    // holds characters that must be escaped in a query. Empty when unknown.
    std::string video_token(const std::string& id) const;

    // The one account the login endpoint knows.
    static constexpr const char* account_email = "tester@corvid.example";
    static constexpr const char* account_password = "s3cret+pass";

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
