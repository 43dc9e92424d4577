#pragma once
// Helpers for the audio player's tests: a picture gate the test opens and
// closes, and sound written through the player's reserve/commit.

#include "player/audio/audio_player.h"
#include "player/sync/picture_gate.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Open_Gate : public Picture_Gate {
public:
    int get_queued_count() const override { return queued.load(); }
    std::atomic<int> queued{1};
};

// Writes `frames` stereo frames whose samples count up from `first`
// (1 to 30000, then again from 1, so no sample is silence), at most
// `chunk` bytes a commit. Returns the value after the last; 0 when the
// player stopped meanwhile.
int write_counting(Audio_Player& player, int first, int frames, int chunk);

// The frames of one device buffer that are not silence, from its start.
std::vector<std::int16_t> heard_values(const std::vector<std::uint8_t>& buffer);

// Plays one buffer of `bytes` through the player as the device would.
std::vector<std::uint8_t> fill_buffer(Audio_Player& player, int bytes);

inline int next_count(int value)
{
    return value == 30000 ? 1 : value + 1;
}
