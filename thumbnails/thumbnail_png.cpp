#include "thumbnails/thumbnail_png.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace {

constexpr size_t SIGNATURE_SIZE = 8;

std::uint32_t be32(const std::string& bytes, size_t offset)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

bool makes_the_picture(const char* type)
{
    for (const char* kept : {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"})
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    return false;
}

// The bytes the rows of the picture the header `ihdr` (its 13 bytes of
// data) announces inflate to, each row with its filter byte, every pass of
// an interlaced one; 0 for a header that is broken.
std::uint64_t row_bytes_announced(const char* ihdr)
{
    const std::string data(ihdr, 13);
    const std::uint64_t width = be32(data, 0), height = be32(data, 4);
    const unsigned depth = static_cast<unsigned char>(data[8]);
    const unsigned colour_type = static_cast<unsigned char>(data[9]);
    const bool interlaced = data[12] != 0;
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

// Inflates the image data, discarding it, until it ends, fails, or passes
// `limit` bytes: so the count costs no more than a real picture's rows.
bool inflates_within(const std::string& data, std::uint64_t limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    unsigned char out[64 * 1024];
    std::uint64_t inflated = 0;
    int result = Z_OK;
    while (result == Z_OK && inflated <= limit) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        result = inflate(&stream, Z_NO_FLUSH);
        inflated += sizeof out - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_out != 0)
            break; // all of the data read
    }
    inflateEnd(&stream);
    return inflated <= limit;
}

} // namespace

bool png_for_decoding(const std::string& body, std::string& kept)
{
    // The signature, then IHDR first (the header check made sure of both).
    if (body.size() < SIGNATURE_SIZE + 8 + 13 || std::memcmp(&body[SIGNATURE_SIZE + 4], "IHDR", 4) != 0 ||
        be32(body, SIGNATURE_SIZE) != 13)
        return false;
    const std::uint64_t rows = row_bytes_announced(&body[SIGNATURE_SIZE + 8]);
    if (rows == 0)
        return false;
    kept = body.substr(0, SIGNATURE_SIZE);
    std::string image_data;
    size_t pos = SIGNATURE_SIZE;
    // Length, type, data, CRC; a chunk cut short ends the picture.
    while (body.size() - pos >= 12) {
        const std::uint32_t length = be32(body, pos);
        if (length > body.size() - pos - 12)
            break;
        const char* type = &body[pos + 4];
        if (makes_the_picture(type)) {
            kept.append(body, pos, 12 + length);
            if (std::memcmp(type, "IDAT", 4) == 0)
                image_data.append(body, pos + 8, length);
        }
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    return inflates_within(image_data, rows);
}
