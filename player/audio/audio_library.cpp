/*
 * Counts the users of SDL's audio subsystem under the process-wide audio lock: the first start
 * initializes it, and the release that brings the count back to zero quits it.
 */
#include "player/audio/audio_library.h"

#include "player/audio/audio_device.h"

#include <SDL/SDL.h>
#include <cstdio>

namespace {
int library_users = 0; // guarded by audio_lock()
}

bool start_audio_library()
{
    std::lock_guard<std::mutex> guard(audio_lock());
    if (library_users == 0 && SDL_Init(SDL_INIT_AUDIO) < 0) {
        std::fprintf(stderr, "Could not initialize SDL - %s\n", SDL_GetError());
        return false;
    }
    ++library_users;
    return true;
}

void release_audio_library()
{
    std::lock_guard<std::mutex> guard(audio_lock());
    // A release with no counted user does nothing, so the count never goes below zero.
    if (library_users == 0)
        return;
    if (--library_users == 0)
        SDL_Quit();
}
