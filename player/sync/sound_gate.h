#pragma once
// player/sync: how sound and pictures keep time with each other. The
// pictures follow the sound's clock; the sound asks its gate, before each
// device buffer, how far the stream lets it play.

#include <cstdint>
#include <limits>

// Stream times in milliseconds.
struct Sound_Allowance {
    static constexpr std::int64_t no_limit = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();

    // The clock may move up to here; at or below the clock the sound waits
    // (for a picture), and the clock stands.
    std::int64_t play_until = none;
    // Where the decoded sound runs out before this time, the stream has no
    // sound there: the missing stretch plays as silence and the clock runs
    // on through it. Beyond it, sound may still come (data that has not
    // arrived, or is still being decoded): the clock waits for it.
    std::int64_t silent_until = none;
};

class Sound_Gate {
public:
    virtual ~Sound_Gate() = default;
    // Asked on the audio device's thread, without any lock.
    virtual Sound_Allowance allowance() const = 0;
};

// What of a stream's sound may still come from its file.
class Sound_Arrival {
public:
    virtual ~Sound_Arrival() = default;
    // No sound for a time before this (ms) can come any more; none while
    // any may. Asked on the audio decoder's thread, without any lock.
    virtual std::int64_t sound_complete_until() const = 0;
};
