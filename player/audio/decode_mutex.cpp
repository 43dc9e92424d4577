#include "player/audio/decode_mutex.h"

std::mutex& decode_mutex()
{
    // Never destroyed: threads may still use it during exit.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
