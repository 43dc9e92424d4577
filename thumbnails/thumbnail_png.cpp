#include "thumbnails/thumbnail_png.h"

#include "thumbnails/body_bytes.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace {

constexpr size_t SIGNATURE_SIZE = 8;

bool makes_the_picture(const char* type)
{
    for (const char* kept : {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"})
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    return false;
}

// Inflates the image data of each IDAT chunk in turn, discarding it, while
// it stays within `limit` bytes: so the count costs no more than a real
// picture's rows.
class Inflated_Count {
public:
    explicit Inflated_Count(std::uint64_t limit) : limit(limit) { ready = inflateInit(&stream) == Z_OK; }
    ~Inflated_Count() { inflateEnd(&stream); }
    Inflated_Count(const Inflated_Count&) = delete;
    Inflated_Count& operator=(const Inflated_Count&) = delete;

    void add(const unsigned char* data, size_t size)
    {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        while (ready && !ended && stream.avail_in > 0 && inflated <= limit) {
            unsigned char out[64 * 1024];
            stream.next_out = out;
            stream.avail_out = sizeof out;
            const int result = inflate(&stream, Z_NO_FLUSH);
            inflated += sizeof out - stream.avail_out;
            ended = result == Z_STREAM_END;
            ready = result == Z_OK || result == Z_STREAM_END;
        }
    }
    bool within_limit() const { return ready && inflated <= limit; }

private:
    z_stream stream{};
    std::uint64_t limit;
    std::uint64_t inflated = 0;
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

bool png_for_decoding(const std::string& body, std::string& kept)
{
    // The signature, then IHDR first (the header check made sure of both).
    const Body_Bytes bytes(body);
    if (!bytes.has(SIGNATURE_SIZE, 8 + 13) || std::memcmp(&body[SIGNATURE_SIZE + 4], "IHDR", 4) != 0 ||
        bytes.be32(SIGNATURE_SIZE) != 13)
        return false;
    const std::uint64_t rows = png_row_bytes(bytes, SIGNATURE_SIZE + 8);
    if (rows == 0)
        return false;
    Inflated_Count image_data(rows);
    kept.assign(body, 0, SIGNATURE_SIZE);
    size_t pos = SIGNATURE_SIZE;
    // Length, type, data, CRC; a chunk cut short ends the picture.
    while (body.size() - pos >= 12) {
        const std::uint32_t length = bytes.be32(pos);
        if (length > body.size() - pos - 12)
            break;
        const char* type = &body[pos + 4];
        if (makes_the_picture(type)) {
            kept.append(body, pos, 12 + length);
            if (std::memcmp(type, "IDAT", 4) == 0)
                image_data.add(bytes.from(pos + 8), length);
        }
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    return image_data.within_limit();
}
