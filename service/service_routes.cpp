/*
 * Routes one request. "/loop" always redirects to itself. Otherwise the feed, page, media and
 * login routes are tried in that order, and the first to claim the path gives the reply. A path no
 * route claims gets 404.
 */
#include "service/service_routes.h"

#include "service/feed_routes.h"
#include "service/login_route.h"
#include "service/media_routes.h"
#include "service/page_routes.h"

Service_Reply answer_request(const Catalogue& catalogue, const Media_Store& media,
                             const Service_Request& request)
{
    Service_Reply reply;
    // Redirects to the same path on the same host, so a client following it never stops unless it
    // limits redirects.
    if (request.path == "/loop")
        return redirect_reply("http://" + request.host + "/loop");
    if (answer_feed(catalogue, request, reply) || answer_page(catalogue, request, reply) ||
        answer_media(catalogue, media, request, reply) || answer_login(request, reply))
        return reply;
    return text_reply(404, "Not found");
}
