#include "tests/player_engine/stream_fixture.h"

#include "core/os/paths.h"
#include "player/stream/http_stream_cache.h"
#include "service/url_text.h"

#include <sys/stat.h>

void Stream_Test::SetUp()
{
    ASSERT_TRUE(service.start());
    std::string id = service.video_ids().at(0);
    video_url = "http://" + service.host() + "/get_video?video_id=" + id + "&t=" +
                percent_escape(service.video_token(id));
    video_bytes = read_file(service.video_file(id));
    ASSERT_GT(video_bytes.size(), 100000u);
    // The directory is saved before switching so that TearDown can restore the one the process
    // had; until then, cache files land in `config`.
    previous_config_directory = config_directory;
    set_config_directory(config.path());
}

void Stream_Test::TearDown()
{
    set_config_directory(previous_config_directory);
}

void Stream_Test::stall_after(size_t piece_size)
{
    Body_Pacing pacing;
    pacing.piece_size = piece_size;
    pacing.stall_after_first_piece = true;
    service.pace_responses("/get_video", pacing);
}

std::string read_to_end(Http_Stream_Cache& cache, int chunk)
{
    std::string bytes;
    std::string buffer(static_cast<size_t>(chunk), '\0');
    for (;;) {
        int count = cache.read(&buffer[0], chunk);
        // Zero and negative both end the loop, so the end of the data and an error alike return
        // what was gathered so far.
        if (count <= 0)
            return bytes;
        bytes.append(buffer, 0, static_cast<size_t>(count));
    }
}

long long file_size(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}
