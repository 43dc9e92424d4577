#include "player/audio/audio_device.h"

#include "player/audio/audio_player.h"
#include "player/audio/device_format.h"
#include "player/audio/silent_audio_device.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Audio_Device_State {
    std::mutex lock;
    // Both changed only while the callback is locked out.
    std::vector<Audio_Player*> players; // in the order they opened
    const Audio_Player* active = nullptr;
    // While the list is not empty: the stand-in when no device opened.
    std::unique_ptr<Silent_Audio_Device> silent;
};

// Never destroyed: player threads may still close players during exit.
Audio_Device_State& device_state()
{
    static Audio_Device_State* state = new Audio_Device_State;
    return *state;
}

// Keeps the callback out, whichever device calls it; under the state's lock.
class Callback_Lockout {
public:
    explicit Callback_Lockout(Audio_Device_State& state)
        : silent(state.silent ? &state.silent->callback_lock() : nullptr)
    {
        SDL_LockAudio();
        if (silent)
            silent->lock();
    }
    ~Callback_Lockout()
    {
        if (silent)
            silent->unlock();
        SDL_UnlockAudio();
    }
    Callback_Lockout(const Callback_Lockout&) = delete;
    Callback_Lockout& operator=(const Callback_Lockout&) = delete;

private:
    std::mutex* silent;
};

bool open_sdl_device()
{
    SDL_AudioSpec wanted{};
    wanted.freq = device_sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = device_channels;
    wanted.samples = device_buffer_frames;
    wanted.callback = sdl_audio_callback;
    // Without a second format to take what the hardware has, SDL converts
    // to it itself: every buffer the callback fills is in the format above.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        std::fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

// The sound device, or when it does not open (none there, or held by
// another program) the silent stand-in, so that pictures still play. Every
// first player tries the device again.
void open_device(Audio_Device_State& state)
{
    if (!open_sdl_device())
        state.silent = std::make_unique<Silent_Audio_Device>(
            sdl_audio_callback, device_sample_rate, device_buffer_frames, device_frame_bytes);
}

void close_device(Audio_Device_State& state)
{
    if (state.silent)
        state.silent.reset();
    else
        SDL_CloseAudio();
}

} // namespace

std::mutex& audio_lock()
{
    return device_state().lock;
}

void add_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.players.empty())
        open_device(state);
    {
        Callback_Lockout lockout(state);
        state.players.push_back(player);
    }
    SDL_PauseAudio(0);
}

void remove_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = std::find(state.players.begin(), state.players.end(), player);
    if (found == state.players.end())
        return;
    {
        Callback_Lockout lockout(state);
        state.players.erase(found);
    }
    if (state.players.empty())
        close_device(state);
}

void activate_audio_player(Audio_Player* player)
{
    Audio_Device_State& state = device_state();
    std::lock_guard<std::mutex> guard(state.lock);
    Callback_Lockout lockout(state);
    state.active = player;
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
    Callback_Lockout lockout(state);
    state.active = nullptr;
}

void sdl_audio_callback(void*, std::uint8_t* stream, int length)
{
    // Both devices keep the list's changes out while they call this.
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
