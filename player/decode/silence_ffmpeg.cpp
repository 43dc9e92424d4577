/*
 * Sets FFmpeg's log level to quiet at most once per process, through call_once.
 */
#include "player/decode/silence_ffmpeg.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

void silence_ffmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}
