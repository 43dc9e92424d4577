#include "thumbnails/thumbnail_png.h"

#include "thumbnails/body_bytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace {

constexpr size_t SIGNATURE_SIZE = 8;

// The chunks besides the header that make the picture, before its image
// data.
bool makes_the_picture(const char* type)
{
    for (const char* kept : {"PLTE", "tRNS"})
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    return false;
}

void append_be32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The image data, inflated here as the IDAT chunks come while it stays
// within `limit` bytes (a real picture's rows) and `blocks_limit` deflate
// blocks, and written into `out` as one IDAT chunk of stored zlib blocks:
// the decoder copies the rows out of it instead of inflating the data a
// second time, and its inflater reads only what this one wrote.
class Image_Data {
public:
    Image_Data(std::uint64_t limit, std::uint64_t blocks_limit, std::string& out)
        : limit(limit), blocks_limit(blocks_limit), out(out)
    {
        ready = inflateInit(&stream) == Z_OK;
        start = out.size();
        out.append(8, '\0'); // the chunk's length and type, once known
        out += "\x78\x01";  // zlib: deflate, 32 KB window, no dictionary
    }
    ~Image_Data() { inflateEnd(&stream); }
    Image_Data(const Image_Data&) = delete;
    Image_Data& operator=(const Image_Data&) = delete;

    void add(const unsigned char* data, size_t size)
    {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        while (ready && !ended && stream.avail_in > 0 && inflated <= limit && blocks <= blocks_limit) {
            stream.next_out = rows.data() + filled;
            stream.avail_out = static_cast<uInt>(rows.size() - filled);
            // Stops at the end of each block (and of the zlib header), to
            // count them.
            const int result = inflate(&stream, Z_BLOCK);
            if (stream.data_type & 128)
                ++blocks;
            const size_t count = rows.size() - filled - stream.avail_out;
            inflated += count;
            filled += count;
            ended = result == Z_STREAM_END;
            ready = result == Z_OK || result == Z_STREAM_END;
            if (filled == rows.size())
                store(false);
        }
    }
    // Ends the chunk; false when the data is broken or passed its limits.
    bool finish()
    {
        if (!ready || inflated > limit || blocks > blocks_limit)
            return false;
        store(true);
        append_be32(out, checksum);
        const size_t length = out.size() - start - 8;
        std::string header;
        append_be32(header, static_cast<std::uint32_t>(length));
        header += "IDAT";
        out.replace(start, 8, header);
        const auto* chunk = reinterpret_cast<const Bytef*>(out.data() + start + 4);
        append_be32(out, static_cast<std::uint32_t>(crc32(0, chunk, static_cast<uInt>(length + 4))));
        return true;
    }

private:
    // The rows inflated so far, as a stored block.
    void store(bool last)
    {
        out += last ? '\x01' : '\x00';
        out += static_cast<char>(filled & 0xFF);
        out += static_cast<char>(filled >> 8);
        out += static_cast<char>(~filled & 0xFF);
        out += static_cast<char>((~filled >> 8) & 0xFF);
        out.append(reinterpret_cast<const char*>(rows.data()), filled);
        if (filled > 0) // (adler32 of no data starts anew)
            checksum = static_cast<std::uint32_t>(adler32(checksum, rows.data(), static_cast<uInt>(filled)));
        filled = 0;
    }

    z_stream stream{};
    std::array<unsigned char, 0xFFFF> rows; // a stored block's most
    size_t filled = 0;
    std::uint64_t limit;
    std::uint64_t blocks_limit;
    std::uint64_t blocks = 0;
    std::string& out;
    size_t start = 0;
    std::uint64_t inflated = 0;
    std::uint32_t checksum = 1; // adler32 of nothing
    bool ready = false;
    bool ended = false;
};

} // namespace

std::uint64_t png_row_bytes(const Body_Bytes& bytes, size_t ihdr)
{
    const std::uint64_t width = bytes.be32(ihdr), height = bytes.be32(ihdr + 4);
    const unsigned depth = bytes.at(ihdr + 8);
    const unsigned colour_type = bytes.at(ihdr + 9);
    const bool interlaced = bytes.at(ihdr + 12) != 0;
    unsigned channels = 0;
    switch (colour_type) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey and alpha
    case 6: channels = 4; break; // RGBA
    default: return 0;
    }
    if (depth == 0 || depth > 16)
        return 0;
    const std::uint64_t bits = std::uint64_t{depth} * channels;
    auto rows = [&](std::uint64_t columns, std::uint64_t count) {
        return columns == 0 ? 0 : count * (1 + (columns * bits + 7) / 8);
    };
    if (!interlaced)
        return rows(width, height);
    // Adam7's seven passes: first column and row, and their steps.
    static const unsigned passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : passes) {
        const std::uint64_t columns = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const std::uint64_t count = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total += rows(columns, count);
    }
    return total;
}

std::uint64_t png_deflate_blocks_max(const Body_Bytes& bytes, size_t ihdr)
{
    // zlib at its least memory ends a block every 128 codes, each code at
    // least a byte of the rows; an encoder that flushes after every row
    // adds two blocks a row (a row of each pass when interlaced: fewer
    // than twice the picture's).
    return 64 + png_row_bytes(bytes, ihdr) / 64 + 4 * std::uint64_t{bytes.be32(ihdr + 4)};
}

bool png_for_decoding(const std::string& body, std::string& kept)
{
    // The signature, then IHDR first (the header check made sure of both).
    constexpr size_t HEADER_CHUNK_SIZE = 12 + 13;
    const Body_Bytes bytes(body);
    if (!bytes.has(SIGNATURE_SIZE, HEADER_CHUNK_SIZE) || std::memcmp(&body[SIGNATURE_SIZE + 4], "IHDR", 4) != 0 ||
        bytes.be32(SIGNATURE_SIZE) != 13)
        return false;
    const std::uint64_t rows = png_row_bytes(bytes, SIGNATURE_SIZE + 8);
    if (rows == 0)
        return false;
    const std::uint64_t blocks_max = png_deflate_blocks_max(bytes, SIGNATURE_SIZE + 8);
    kept.assign(body, 0, SIGNATURE_SIZE + HEADER_CHUNK_SIZE);
    kept.reserve(SIGNATURE_SIZE + 1024 + rows + rows / 0xFFFF * 5 + 64);
    std::unique_ptr<Image_Data> image_data;
    size_t pos = SIGNATURE_SIZE + HEADER_CHUNK_SIZE;
    // Length, type, data, CRC; a chunk cut short ends the picture.
    while (body.size() - pos >= 12) {
        const std::uint32_t length = bytes.be32(pos);
        if (length > body.size() - pos - 12)
            break;
        const char* type = &body[pos + 4];
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        // What size the picture has is the first header's (the header check
        // read it): a second one is no picture.
        if (std::memcmp(type, "IHDR", 4) == 0)
            return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!image_data)
                image_data = std::make_unique<Image_Data>(rows, blocks_max, kept);
            image_data->add(bytes.from(pos - 4 - length), length);
        } else if (makes_the_picture(type)) {
            if (image_data)
                return false; // a header chunk after the image data
            kept.append(body, pos - 12 - length, 12 + length);
        }
    }
    if (!image_data || !image_data->finish())
        return false;
    kept.append("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return true;
}
