/*
 * A ring of the last seven piece distances, moved together by shift, whose median distance() finds
 * by a partial sort of a copy.
 */
#include "player/audio/sound_pace.h"

#include <algorithm>

void Sound_Pace::shift(std::int64_t frames)
{
    for (int i = 0; i < count; ++i)
        distances[i] -= frames;
}

void Sound_Pace::add(std::int64_t distance)
{
    distances[next] = distance;
    next = (next + 1) % pieces;
    count = std::min(count + 1, pieces);
}

std::int64_t Sound_Pace::distance() const
{
    if (count == 0)
        return 0;
    std::array<std::int64_t, pieces> sorted = distances;
    // Only the first count slots hold pieces until the ring fills. With count 4, the third
    // smallest sits at index 2.
    std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
    return sorted[count / 2];
}
