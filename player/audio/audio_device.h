#pragma once
// The one SDL audio device (or its silent stand-in) that every open audio
// player shares, and the process-wide list of those players. One process-wide lock guards the
// device's open and close, the list and SDL's start and quit.

#include <cstdint>
#include <mutex>

class Audio_Player;

// The process-wide audio lock.
std::mutex& audio_lock();

// Appends the player, opening the device when the list was empty. When the
// device does not open ("SDL_OpenAudio: <reason>" on standard error), a
// silent stand-in drains the players at the device's pace instead, until
// the list is empty again.
void add_audio_player(Audio_Player* player);
// Removes the player; the device closes with the last one. Call while
// holding no audio player's mutex: closing waits for the callback.
void remove_audio_player(Audio_Player* player);
// Makes `player` the one heard, in the list or not. At most one is.
void activate_audio_player(Audio_Player* player);
bool audio_player_is_active(const Audio_Player* player);
// A player that goes away stops being the one heard.
void deactivate_audio_player(const Audio_Player* player);

// SDL's callback: drains every playing player at the device's pace and
// plays the active one; silence without one.
void sdl_audio_callback(void* user_data, std::uint8_t* stream, int length);
