#include "service/generated_video.h"

#include "service/stand_in_service.h"

#include <algorithm>
#include <vector>

namespace {

// The bytes repeat after this many, a prime, so no block size divides it.
constexpr size_t PATTERN_SIZE = 1000003;

// Made once; the service sends straight from it, so it can feed a client
// as fast as the client takes the bytes.
const std::vector<char>& pattern()
{
    static const std::vector<char> bytes = [] {
        std::vector<char> made(PATTERN_SIZE);
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = static_cast<char>((i * 0x9E3779B97F4A7C15ull) >> 56);
        return made;
    }();
    return bytes;
}

} // namespace

unsigned char Stand_In_Service::generated_video_byte(uint64_t offset)
{
    // Varies within and between blocks, so a block written twice or out of
    // place shows.
    return static_cast<unsigned char>(pattern()[offset % PATTERN_SIZE]);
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
            const size_t start = offset % PATTERN_SIZE;
            const size_t count = std::min({length, PATTERN_SIZE - start, size_t(256 * 1024)});
            return sink.write(pattern().data() + start, count);
        });
    return true;
}
