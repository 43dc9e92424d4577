// What FFmpeg says of the broken pictures these tests feed it is noise.

extern "C" {
#include <libavutil/log.h>
}

namespace {

const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
}();

} // namespace
