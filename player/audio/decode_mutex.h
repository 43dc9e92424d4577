#pragma once
// The one lock that serialises the sound decoding of every player: the audio
// decoder holds it around its FFmpeg decoder and resampler calls only.
// Demuxing and picture decoding do not take it.
// Process-wide; it outlives static destruction, so a player thread still
// running at exit can take it.

#include <mutex>

std::mutex& decode_mutex();
