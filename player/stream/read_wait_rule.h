#pragma once
// When a read of the stream cache may go on. A reader that catches up with
// the transfer in its first 48 KiB waits only for the bytes it asked for;
// one that catches up later waits for 512 KiB more (or the transfer's end),
// so playback re-buffers instead of stuttering.

#include <cstdint>

constexpr std::int64_t read_ahead_start = 49152;
constexpr std::int64_t read_ahead_margin_bytes = 524288;

// The margin a waiting read asks for beyond its request, given what has
// arrived so far.
inline std::int64_t read_ahead_margin(std::int64_t received)
{
    return received > read_ahead_start ? read_ahead_margin_bytes : 0;
}

// True while a read of `length` bytes at `offset` has to wait.
inline bool read_must_wait(bool downloading, std::int64_t received, std::int64_t offset,
                           std::int64_t length, std::int64_t margin)
{
    return downloading && received < offset + length + margin;
}
