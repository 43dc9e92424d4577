/*
 * Holds the hostile test bodies behind one mutex and answers requests for them. answer picks a
 * body by path: the oversized PNG, the HLS playlist and its silent segment, or an endless feed
 * when the path starts with a prefix given to serve_endless_feed. Bodies given to serve_body are
 * not sent from here. body_for hands them back as a Service_Reply, so they travel the way ordinary
 * replies do. clear drops both the prefixes and the bodies.
 */
#include "service/hostile_bodies.h"

#include "service/feed_document.h"
#include "service/oversized_png.h"

#include <memory>

namespace {

constexpr std::uint32_t huge_png_side = 20000;

// A function-local static, so the PNG is built once on first use and then kept for the process,
// even when several workers ask for it at once.
const std::string& huge_png()
{
    static const std::string png = oversized_png(huge_png_side, huge_png_side);
    return png;
}

// A feed document cut where its entries begin and end: the head to send
// first, and the entries to repeat for ever.
struct Endless_Feed {
    std::string head;
    std::string entries;
};

// Renders a real feed page listing every catalogue video, then splits it at the first "<entry>"
// and at the last "</feed>". The head followed by the entries repeated forms a document that never
// reaches its closing tag.
Endless_Feed endless_feed(const Catalogue& catalogue, const std::string& host)
{
    Feed_Page page;
    page.feed_path = "/feeds/api/videos";
    page.title = "Endless";
    for (const Catalogue_Video& video : catalogue.videos())
        page.entries.push_back(&video);
    page.total_results = 1000000;
    page.items_per_page = 50;
    const std::string document = feed_document(page, host);
    const size_t first = document.find("<entry>");
    const size_t end = document.rfind("</feed>");
    // The entries piece runs up to just before "</feed>", so anything between the last entry and
    // that tag is repeated along with the entries.
    return {document.substr(0, first), document.substr(first, end - first)};
}

} // namespace

void Hostile_Bodies::serve_endless_feed(const std::string& path_prefix)
{
    std::lock_guard<std::mutex> lock(mutex);
    endless_feed_prefixes.push_back(path_prefix);
}

void Hostile_Bodies::serve_body(const std::string& path, const std::string& body,
                                const std::string& content_type)
{
    std::lock_guard<std::mutex> lock(mutex);
    bodies[path] = {body, content_type};
}

void Hostile_Bodies::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    endless_feed_prefixes.clear();
    bodies.clear();
}

bool Hostile_Bodies::body_for(const std::string& path, Service_Reply& reply) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = bodies.find(path);
    if (found == bodies.end())
        return false;
    reply = Service_Reply();
    reply.body = found->second.bytes;
    reply.content_type = found->second.content_type;
    return true;
}

// Matches by prefix only: a prefix "/feeds/api/videos" also covers "/feeds/api/videos/ID" and
// "/feeds/api/videos_more".
bool Hostile_Bodies::endless_feed_for(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& prefix : endless_feed_prefixes)
        if (path.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

std::string Hostile_Bodies::hls_playlist(const std::string& host)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n"
           "#EXTINF:10.0,\nhttp://" + host + "/test/segment.ts\n#EXT-X-ENDLIST\n";
}

// The checks run in order, so the three fixed test paths are answered as such even when an
// endless-feed prefix also covers them.
bool Hostile_Bodies::answer(const Catalogue& catalogue, const Service_Request& request,
                            httplib::Response& response, Stop_Signal& stop) const
{
    if (request.path == "/test/huge.png") {
        response.set_content(huge_png(), "image/png");
    } else if (request.path == "/test/playlist.flv") {
        response.set_content(hls_playlist(request.host), "video/x-flv");
    } else if (request.path == "/test/segment.ts") {
        // Announces 188 000 bytes (a thousand packets of the transport stream's 188 bytes) but
        // writes none. The provider blocks until stop is raised and then returns false, which ends
        // the transfer short.
        response.set_content_provider(188 * 1000, "video/mp2t",
                                      [&stop](size_t, size_t, httplib::DataSink&) {
                                          stop.wait();
                                          return false;
                                      });
    } else if (endless_feed_for(request.path)) {
        // Built for each request, since the head's addresses depend on the request's host. The
        // pointer is shared so the provider can be copied and can outlive this call.
        auto feed = std::make_shared<const Endless_Feed>(endless_feed(catalogue, request.host));
        response.set_chunked_content_provider(
            "application/atom+xml; charset=UTF-8",
            [feed, &stop](size_t offset, httplib::DataSink& sink) {
                // Polls the stop signal without waiting, so every chunk checks it. A false from
                // sink.write also ends the stream.
                if (stop.wait_for(std::chrono::milliseconds(0)))
                    return false;
                // The offset is 0 only on the first call, so the head goes out once and every
                // later chunk repeats the entries.
                const std::string& piece = offset == 0 ? feed->head : feed->entries;
                return sink.write(piece.data(), piece.size());
            });
    } else {
        return false;
    }
    response.status = 200;
    return true;
}
