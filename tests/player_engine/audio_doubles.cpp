/*
 * Writes stereo 16-bit samples that count up through the player's reserve/commit, and reads back
 * the left channel of a device buffer the player has filled.
 */
#include "tests/player_engine/audio_doubles.h"

#include <algorithm>
#include <cstring>

int write_counting(Audio_Player& player, int first, int frames, int chunk)
{
    int value = first;
    while (frames > 0) {
        std::uint8_t* region;
        int size;
        if (!player.reserve(&region, &size))
            return 0;
        // Frames are 4 bytes (two 16-bit samples), so a 4608-byte chunk allows at most 1152 frames
        // a commit, and fewer if the reserved region is smaller.
        const int count = std::min({frames, size / 4, chunk / 4});
        std::int16_t* samples = reinterpret_cast<std::int16_t*>(region);
        for (int i = 0; i < count; ++i) {
            samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>(value);
            value = next_count(value);
        }
        player.commit(count * 4);
        frames -= count;
    }
    return value;
}

std::vector<std::int16_t> heard_values(const std::vector<std::uint8_t>& buffer)
{
    std::vector<std::int16_t> values;
    for (std::size_t at = 0; at + 4 <= buffer.size(); at += 4) {
        std::int16_t left;
        std::memcpy(&left, buffer.data() + at, 2);
        // Counted samples are never 0, so the first zero marks where the heard sound ends.
        if (left == 0)
            break;
        values.push_back(left);
    }
    return values;
}

std::vector<std::uint8_t> fill_buffer(Audio_Player& player, int bytes)
{
    // Prefilled with 0xAA so that bytes the player leaves untouched differ from the silence it
    // writes.
    std::vector<std::uint8_t> buffer(bytes, 0xAA);
    player.fill(buffer.data(), bytes);
    return buffer;
}
