#include "service/generated_video.h"

#include "service/stand_in_service.h"

#include <algorithm>
#include <vector>

unsigned char Stand_In_Service::generated_video_byte(uint64_t offset)
{
    // Varies within and between blocks, so a block written twice or out of
    // place shows.
    return static_cast<unsigned char>((offset * 0x9E3779B97F4A7C15ull) >> 56);
}

void Generated_Videos::serve(const std::string& id, uint64_t size)
{
    std::lock_guard<std::mutex> lock(mutex);
    sizes[id] = size;
}

void Generated_Videos::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    sizes.clear();
}

bool Generated_Videos::answer(const Catalogue& catalogue, const Service_Request& request,
                              httplib::Response& response, Stop_Signal& stop) const
{
    if (request.path != "/get_video")
        return false;
    const std::string id = query_value(request.query, "video_id");
    const Catalogue_Video* video = catalogue.find(id);
    if (!video || query_value(request.query, "t") != video->token)
        return false;
    uint64_t size = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = sizes.find(id);
        if (found == sizes.end())
            return false;
        size = found->second;
    }
    response.status = 200;
    if (size == 0) {
        // A provider of no length would be asked for an unbounded body.
        response.set_content(std::string(), "video/x-flv");
        return true;
    }
    response.set_content_provider(
        size, "video/x-flv", [&stop](size_t offset, size_t length, httplib::DataSink& sink) {
            if (stop.wait_for(std::chrono::milliseconds(0)))
                return false;
            std::vector<char> piece(std::min<size_t>(length, 256 * 1024));
            for (size_t i = 0; i < piece.size(); ++i)
                piece[i] = static_cast<char>(Stand_In_Service::generated_video_byte(offset + i));
            return sink.write(piece.data(), piece.size());
        });
    return true;
}
