#include "player/audio/audio_device.h"

#include "player/audio/audio_player.h"
#include "player/audio/device_format.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Audio_Device_State {
    std::mutex lock;
    // Both changed only while the callback is locked out.
    std::vector<Audio_Player*> players; // in the order they opened
    const Audio_Player* active = nullptr;
};

// Never destroyed: player threads may still close players during exit.
Audio_Device_State& device_state()
{
    static Audio_Device_State* state = new Audio_Device_State;
    return *state;
}

bool open_device()
{
    SDL_AudioSpec wanted{};
    wanted.freq = device_sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = device_channels;
    wanted.samples = device_buffer_frames;
    wanted.callback = sdl_audio_callback;
    // No obtained spec: SDL converts to the hardware's, so every buffer the
    // callback sees is in the format asked for.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        std::fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

std::mutex& audio_lock()
{
    return device_state().lock;
}

bool add_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.players.empty() && !open_device())
        return false;
    SDL_LockAudio();
    state.players.push_back(player);
    SDL_UnlockAudio();
    SDL_PauseAudio(0);
    return true;
}

void remove_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = std::find(state.players.begin(), state.players.end(), player);
    if (found == state.players.end())
        return;
    SDL_LockAudio();
    state.players.erase(found);
    SDL_UnlockAudio();
    if (state.players.empty())
        SDL_CloseAudio();
}

void activate_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    SDL_LockAudio();
    state.active = player;
    SDL_UnlockAudio();
}

bool audio_player_is_active(const Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.active == player;
}

void deactivate_audio_player(const Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.active != player)
        return;
    SDL_LockAudio();
    state.active = nullptr;
    SDL_UnlockAudio();
}

void sdl_audio_callback(void*, std::uint8_t* stream, int length)
{
    // SDL holds its audio lock around this call, so the list is stable.
    Audio_Device_State& state = device_state();
    Audio_Player* heard = nullptr;
    for (Audio_Player* player : state.players) {
        if (player == state.active)
            heard = player;
        else
            player->fill(stream, length); // drained for its clock; overwritten below
    }
    if (heard)
        heard->fill(stream, length);
    else
        std::memset(stream, 0, length);
}
