/*
 * Passes the demuxer's reads and seeks on to the shared cache, turning its 0 and -1 into FFmpeg's
 * end-of-file and invalid-argument errors.
 */
#include "player/stream/http_input.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

int Http_Input::read_packet(std::uint8_t* buffer, int size)
{
    int count = cache->read(buffer, size);
    return count > 0 ? count : AVERROR_EOF;
}

std::int64_t Http_Input::seek(std::int64_t offset, int whence)
{
    whence = plain_whence(whence);
    if (whence == AVSEEK_SIZE)
        return cache->get_received();
    std::int64_t position = cache->seek(offset, whence);
    return position < 0 ? AVERROR(EINVAL) : position;
}
