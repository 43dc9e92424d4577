/*
 * Answers the web host's page paths: the watch page and the three hops of the player address.
 * "/v/ID" redirects to the player loader. The loader redirects to the player with the video's id,
 * its percent-escaped token and "fs=1". The player answers a short text body. Every hop looks the
 * video up again and gives 404 for an unknown id.
 */
#include "service/page_routes.h"

#include "service/feed_document.h"
#include "service/xml_text.h"

namespace {

// The hops of the player address.
const char player_loader_path[] = "/swf/player.swf";
const char player_path[] = "/swf/l.swf";

Service_Reply unknown_video()
{
    return text_reply(404, "No such video");
}

// The title, the player address and the description are all escaped before they go into the HTML,
// so catalogue text cannot break the markup.
Service_Reply watch_page(const Catalogue_Video& video, const std::string& host)
{
    std::string title = xml_escape(video.title);
    Service_Reply reply;
    reply.content_type = "text/html; charset=UTF-8";
    reply.body = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title +
                 "</title></head><body><h1>" + title + "</h1><embed src='" +
                 xml_escape(player_address(host, video)) +
                 "' type='application/x-shockwave-flash' width='320' height='240'><p>" +
                 xml_escape(video.description) + "</p></body></html>\n";
    return reply;
}

Service_Reply player(const Catalogue_Video& video)
{
    Service_Reply reply;
    reply.content_type = "application/x-shockwave-flash";
    reply.body = "player for " + video.id + "\n";
    return reply;
}

} // namespace

bool answer_page(const Catalogue& catalogue, const Service_Request& request, Service_Reply& reply)
{
    const std::string& path = request.path;
    const std::string& host = request.host;
    if (path == "/watch") {
        const Catalogue_Video* video = catalogue.find(query_value(request.query, "v"));
        reply = video ? watch_page(*video, host) : unknown_video();
    } else if (path.compare(0, 3, "/v/") == 0) {
        const Catalogue_Video* video = catalogue.find(path.substr(3));
        // Redirects are built on the request's host, so a client that came in through one of the
        // service's host names is sent back to that same name.
        reply = video ? redirect_reply("http://" + host + player_loader_path + "?v=" + video->id)
                      : unknown_video();
    } else if (path == player_loader_path) {
        const Catalogue_Video* video = catalogue.find(query_value(request.query, "v"));
        // The token is percent-escaped because it goes into a query; the id is inserted as it is.
        reply = video ? redirect_reply("http://" + host + player_path + "?video_id=" + video->id +
                                       "&t=" + percent_escape(video->token) + "&fs=1")
                      : unknown_video();
    } else if (path == player_path) {
        const Catalogue_Video* video = catalogue.find(query_value(request.query, "video_id"));
        reply = video ? player(*video) : unknown_video();
    } else {
        return false;
    }
    return true;
}
