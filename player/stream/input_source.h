#pragma once
// A source the demuxer reads through a custom I/O context. Answers follow
// FFmpeg's I/O callbacks, so the context's callbacks only pass them on.

#include <cstdint>

class Input_Source {
public:
    virtual ~Input_Source() = default;

    // Bytes read (more than 0), or AVERROR_EOF at the end: never 0, which
    // FFmpeg would take for "try again".
    virtual int read_packet(std::uint8_t* buffer, int size) = 0;

    // whence SEEK_SET, SEEK_CUR or SEEK_END: the new position; AVSEEK_SIZE:
    // the size. AVSEEK_FORCE is ignored. A negative value on failure.
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

// FFmpeg's seek callbacks may carry AVSEEK_FORCE beside the whence.
int plain_whence(int whence);
