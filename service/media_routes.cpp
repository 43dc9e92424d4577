/*
 * Serves the catalogue's media from a Media_Store. answer_media picks a route by path. The video
 * route checks the id and then its token. The thumbnail route maps a picture number onto the
 * store's shared thumbnails. Once a route's path matches, failures become text replies (404, 403
 * or 500) rather than a decline.
 */
#include "service/media_routes.h"

namespace {

Service_Reply file_reply(const Media_Store& media, const std::string& file, const char* type)
{
    auto bytes = media.bytes(file);
    // A listed file that could not be read gives 500 rather than 404, so it is told apart from an
    // unknown video.
    if (!bytes)
        return text_reply(500, "Media file missing: " + file);
    Service_Reply reply;
    reply.content_type = type;
    reply.body = *bytes;
    return reply;
}

Service_Reply video_reply(const Catalogue& catalogue, const Media_Store& media,
                          const Service_Request& request)
{
    const Catalogue_Video* video = catalogue.find(query_value(request.query, "video_id"));
    if (!video)
        return text_reply(404, "No such video");
    // Checked after the id, so an unknown id reads 404 and a wrong or absent token on a known id
    // reads 403.
    if (query_value(request.query, "t") != video->token)
        return text_reply(403, "Invalid token");
    return file_reply(media, video->media->file, "video/x-flv");
}

// "/vi/ID/N.jpg"; N names one of the entry's four thumbnails.
Service_Reply thumbnail_reply(const Catalogue& catalogue, const Media_Store& media,
                              const std::string& path)
{
    const std::string prefix = "/vi/";
    size_t slash = path.find('/', prefix.size());
    const Catalogue_Video* video =
        slash == std::string::npos ? nullptr : catalogue.find(path.substr(prefix.size(), slash - prefix.size()));
    std::string name = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // Accepts exactly "N.jpg" with N from 0 to 3. For example, "/vi/abc/2.jpg" gives the id "abc"
    // and the name "2.jpg", while a missing second slash or any other name gives 404.
    if (!video || name.size() != 5 || name.compare(1, 4, ".jpg") != 0 || name[0] < '0' || name[0] > '3')
        return text_reply(404, "No such picture");
    int number = name[0] - '0';
    const auto& thumbnails = media_thumbnails();
    size_t small_count = thumbnails.size() - 1;
    // 0 is the large thumbnail at index 0. Numbers 1 to 3 rotate through the three small ones,
    // starting at the entry's small_thumbnail. With small_thumbnail 2, N=1 gives 1+(1%3)=2, N=2
    // gives 1+(2%3)=3, and N=3 gives 1+(3%3)=1.
    size_t index = number == 0 ? 0 : 1 + (video->small_thumbnail - 1 + number - 1) % small_count;
    return file_reply(media, thumbnails[index].file, "image/jpeg");
}

} // namespace

bool answer_media(const Catalogue& catalogue, const Media_Store& media,
                  const Service_Request& request, Service_Reply& reply)
{
    // Only the path is checked, so any method reaches these routes.
    if (request.path == "/get_video")
        reply = video_reply(catalogue, media, request);
    else if (request.path.compare(0, 4, "/vi/") == 0)
        reply = thumbnail_reply(catalogue, media, request.path);
    else
        return false;
    return true;
}
