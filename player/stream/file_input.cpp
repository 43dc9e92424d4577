/*
 * Wraps a stdio file, opened from the path after the local-file prefix, and answers reads and
 * seeks in FFmpeg's callback terms.
 */
#include "player/stream/file_input.h"

#include "core/os/files.h"
#include "core/url/address_scheme.h"

#include <cerrno>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

std::unique_ptr<File_Input> File_Input::open(const std::string& url)
{
    // An address shorter than the prefix has no path after it.
    if (url.size() < LOCAL_FILE_PREFIX.size())
        return nullptr;
    FILE* file = utf8_fopen(url.c_str() + LOCAL_FILE_PREFIX.size(), "rb");
    if (!file)
        return nullptr;
    return std::unique_ptr<File_Input>(new File_Input(file));
}

File_Input::~File_Input()
{
    fclose(file);
}

int File_Input::read_packet(std::uint8_t* buffer, int size)
{
    if (size <= 0)
        return AVERROR_EOF;
    size_t count = fread(buffer, 1, static_cast<size_t>(size), file);
    // A short read still returns what it got; zero bytes, whether at the end or on a read error,
    // becomes AVERROR_EOF and never 0.
    return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
}

std::int64_t File_Input::seek(std::int64_t offset, int whence)
{
    whence = plain_whence(whence);
    if (whence == AVSEEK_SIZE) {
        struct stat status;
        if (fstat(fileno(file), &status) != 0)
            return AVERROR(errno);
        return static_cast<std::int64_t>(status.st_size);
    }
    // The other whence values pass straight to fseeko, and the answer is the position after the
    // move, read back with ftello.
    if (fseeko(file, static_cast<off_t>(offset), whence) != 0)
        return AVERROR(errno);
    return static_cast<std::int64_t>(ftello(file));
}
