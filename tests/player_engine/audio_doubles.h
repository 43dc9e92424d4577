#pragma once
// Helpers for the audio player's tests: a sound gate the test sets, and
// sound written through the player's reserve/commit.

#include "player/audio/audio_player.h"
#include "player/sync/sound_gate.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Lets the sound play as far as the test says: by default all it has, as
// with a picture queued, and no silence of the stream's own.
class Test_Gate : public Sound_Gate {
public:
    Sound_Allowance allowance() const override
    {
        Sound_Allowance allowed;
        allowed.play_until = play_until.load();
        allowed.silent_until = silent_until.load();
        return allowed;
    }
    std::atomic<std::int64_t> play_until{Sound_Allowance::no_limit};
    std::atomic<std::int64_t> silent_until{Sound_Allowance::none};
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
