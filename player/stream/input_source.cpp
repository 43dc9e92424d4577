/*
 * Strips the AVSEEK_FORCE bit so that only the plain whence remains.
 */
#include "player/stream/input_source.h"

extern "C" {
#include <libavformat/avio.h>
}

int plain_whence(int whence)
{
    return whence & ~AVSEEK_FORCE;
}
