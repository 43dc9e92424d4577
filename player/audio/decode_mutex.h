#pragma once
// The one lock that serialises every player's demuxing with audio decoding.
// Process-wide; it outlives static destruction, so a player thread still
// running at exit can take it.

#include <mutex>

std::mutex& decode_mutex();
