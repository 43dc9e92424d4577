#pragma once
// How far a stream's sound stamps lie from where its sound, stored back to
// back, ends: the pace of the pieces around, in device frames. The median
// of the last pieces', so that one piece's jitter or bad stamp does not
// move it, while a drift or a step that the pieces after it share does.

#include <array>
#include <cstdint>

class Sound_Pace {
public:
    static constexpr int pieces = 7;

    // No piece yet: the stamps lie where the sound ends.
    void reset() { count = next = 0; }
    // Where the stored sound ends moved by `frames` (a mark): every piece's
    // distance from it moves the other way.
    void shift(std::int64_t frames);
    // A piece `distance` frames from where the sound before it ended.
    void add(std::int64_t distance);
    // The median distance of the pieces around; 0 without any.
    std::int64_t distance() const;

private:
    std::array<std::int64_t, pieces> distances{};
    int count = 0;
    int next = 0;
};
