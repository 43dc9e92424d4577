/*
 * Builds a valid but huge one-bit greyscale PNG by hand. It writes the signature, an IHDR chunk
 * with the requested size, one IDAT chunk of zlib-compressed all-zero rows, and an empty IEND.
 * append_chunk frames each chunk with its length and CRC. deflated_rows feeds the rows through
 * zlib one at a time, so the raw image is never held in memory.
 */
#include "service/oversized_png.h"

#include <vector>
#include <zlib.h>

namespace {

void append_be32(std::string& out, std::uint32_t value)
{
    // PNG integers are big-endian: 20000 is written as the bytes 00 00 4E 20.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void append_chunk(std::string& out, const char* type, const std::string& data)
{
    append_be32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, as PNG requires; zlib's crc32 is
    // the CRC-32 that PNG uses.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    append_be32(out, static_cast<std::uint32_t>(
                         crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Every row: filter type 0, then the row's bits, all zero.
std::string deflated_rows(std::uint32_t width, std::uint32_t height)
{
    // One filter byte plus the width's bits rounded up to whole bytes: a width of 20000 gives 1 +
    // 2500 = 2501 bytes a row.
    const std::vector<unsigned char> row(1 + (width + 7) / 8, 0);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string out;
    std::vector<unsigned char> buffer(64 * 1024);
    // Loops height + 1 times: the extra pass feeds nothing and uses Z_FINISH to flush the end of
    // the stream.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<unsigned char*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // Keeps draining until a pass leaves room in the buffer, which shows deflate had no more
        // output to give.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

std::string oversized_png(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    append_be32(header, width);
    append_be32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, not interlaced
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", deflated_rows(width, height));
    append_chunk(png, "IEND", std::string());
    return png;
}
