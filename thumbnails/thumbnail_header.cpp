#include "thumbnails/thumbnail_header.h"

#include <algorithm>
#include <cstring>

namespace {

class Bytes {
public:
    explicit Bytes(const std::string& body) : data(reinterpret_cast<const unsigned char*>(body.data())), size(body.size()) {}

    bool has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    unsigned at(size_t offset) const { return data[offset]; }
    std::uint32_t be16(size_t offset) const { return at(offset) << 8 | at(offset + 1); }
    std::uint32_t le16(size_t offset) const { return at(offset) | at(offset + 1) << 8; }
    std::uint32_t be32(size_t offset) const { return be16(offset) << 16 | be16(offset + 2); }
    std::uint32_t le32(size_t offset) const { return le16(offset) | le16(offset + 2) << 16; }
    bool starts_with(const char* prefix, size_t length) const
    {
        return has(0, length) && std::memcmp(data, prefix, length) == 0;
    }

private:
    const unsigned char* data;
    size_t size;
};

Picture_Header sized(Picture_Format format, std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0)
        return Picture_Header();
    return {format, width, height, std::uint64_t{width} * height};
}

Picture_Header png_header(const Bytes& bytes)
{
    // The signature, then the IHDR chunk: length 13, type, width, height.
    if (!bytes.has(0, 24) || bytes.be32(8) != 13 || bytes.at(12) != 'I' || bytes.at(13) != 'H' ||
        bytes.at(14) != 'D' || bytes.at(15) != 'R')
        return Picture_Header();
    return sized(Picture_Format::PNG, bytes.be32(16), bytes.be32(20));
}

bool is_start_of_frame(unsigned marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The first byte after the entropy-coded data that starts at `pos`: there
// a 0xFF is followed by a stuffed zero or a restart marker, until the next
// marker.
size_t end_of_scan_data(const Bytes& bytes, size_t pos)
{
    while (bytes.has(pos, 2)) {
        if (bytes.at(pos) != 0xFF) {
            ++pos;
            continue;
        }
        const unsigned next = bytes.at(pos + 1);
        if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
            return pos;
        pos += next == 0xFF ? 1 : 2;
    }
    return pos;
}

Picture_Header jpeg_header(const Bytes& bytes)
{
    // Marker segments after the SOI up to the EOI: the one frame header,
    // and every scan after it. The image data (SOS) before a frame header,
    // or a second frame header, means there is nothing to trust. The scans
    // are counted to the end of what came, a picture cut short included.
    Picture_Header header;
    size_t pos = 2;
    while (bytes.has(pos, 2)) {
        while (bytes.has(pos, 2) && bytes.at(pos) == 0xFF && bytes.at(pos + 1) == 0xFF)
            ++pos; // fill bytes
        if (!bytes.has(pos, 2) || bytes.at(pos) != 0xFF)
            break;
        const unsigned marker = bytes.at(pos + 1);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // no length
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || !bytes.has(pos, 4))
            break;
        const std::uint32_t length = bytes.be16(pos + 2);
        if (length < 2)
            break;
        const bool has_frame = header.format != Picture_Format::UNKNOWN;
        if (is_start_of_frame(marker)) {
            // Length, precision, height, width.
            if (has_frame || length < 7 || !bytes.has(pos + 2, 7))
                return Picture_Header();
            header = sized(Picture_Format::JPEG, bytes.be16(pos + 7), bytes.be16(pos + 5));
            if (header.format == Picture_Format::UNKNOWN)
                return header;
            // SOF2, SOF6, SOF10 and SOF14.
            header.progressive = (marker & 0x03) == 0x02;
        } else if (marker == 0xDA) {
            if (!has_frame)
                return Picture_Header();
            ++header.scans;
            pos = end_of_scan_data(bytes, pos + 2 + length);
            continue;
        }
        pos += 2 + length;
    }
    return header;
}

// Skips a chain of GIF data sub-blocks from `pos`; false when it is cut.
bool skip_sub_blocks(const Bytes& bytes, size_t& pos)
{
    for (;;) {
        if (!bytes.has(pos, 1))
            return false;
        const unsigned length = bytes.at(pos);
        pos += 1 + length;
        if (length == 0)
            return true;
    }
}

size_t colour_table_size(unsigned flags)
{
    return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
}

Picture_Header gif_header(const Bytes& bytes)
{
    // Every frame counts, though only the first is decoded: a thumbnail is
    // no animation of large pictures. The screen, too, for what a frame is
    // drawn into.
    if (!bytes.has(0, 13))
        return Picture_Header();
    Picture_Header header = sized(Picture_Format::GIF, bytes.le16(6), bytes.le16(8));
    if (header.format == Picture_Format::UNKNOWN)
        return header;
    header.pixels = 0;
    size_t pos = 13 + colour_table_size(bytes.at(10));
    bool any_frame = false;
    while (bytes.has(pos, 1)) {
        const unsigned block = bytes.at(pos);
        if (block == 0x3B) // trailer
            break;
        if (block == 0x21) { // extension: label, then sub-blocks
            pos += 2;
            if (!skip_sub_blocks(bytes, pos))
                break;
        } else if (block == 0x2C) { // image: position, size, flags, table, data
            if (!bytes.has(pos, 10))
                break;
            const std::uint32_t width = bytes.le16(pos + 5);
            const std::uint32_t height = bytes.le16(pos + 7);
            header.width = std::max(header.width, width);
            header.height = std::max(header.height, height);
            header.pixels += std::uint64_t{width} * height;
            any_frame = true;
            pos += 10 + colour_table_size(bytes.at(pos + 9)) + 1;
            if (!skip_sub_blocks(bytes, pos))
                break;
        } else {
            return Picture_Header(); // no GIF block: nothing to trust
        }
    }
    return any_frame ? header : Picture_Header();
}

Picture_Header bmp_header(const Bytes& bytes)
{
    // File header (14 bytes), then the size of the information header.
    if (!bytes.has(14, 4))
        return Picture_Header();
    const std::uint32_t info_size = bytes.le32(14);
    if (info_size == 12) { // OS/2: 16-bit width and height
        if (!bytes.has(18, 4))
            return Picture_Header();
        return sized(Picture_Format::BMP, bytes.le16(18), bytes.le16(20));
    }
    if (info_size < 40 || !bytes.has(18, 8))
        return Picture_Header();
    const auto width = static_cast<std::int32_t>(bytes.le32(18));
    const auto height = static_cast<std::int32_t>(bytes.le32(22)); // negative: top-down
    if (width <= 0 || height == INT32_MIN)
        return Picture_Header();
    return sized(Picture_Format::BMP, static_cast<std::uint32_t>(width),
                 static_cast<std::uint32_t>(height < 0 ? -height : height));
}

} // namespace

Picture_Header read_picture_header(const std::string& body)
{
    const Bytes bytes(body);
    if (bytes.starts_with("\x89PNG\r\n\x1a\n", 8))
        return png_header(bytes);
    if (bytes.starts_with("\xFF\xD8", 2))
        return jpeg_header(bytes);
    if (bytes.starts_with("GIF87a", 6) || bytes.starts_with("GIF89a", 6))
        return gif_header(bytes);
    if (bytes.starts_with("BM", 2))
        return bmp_header(bytes);
    return Picture_Header();
}

bool thumbnail_header_acceptable(const Picture_Header& header)
{
    return header.format != Picture_Format::UNKNOWN && header.width <= THUMBNAIL_SIDE_MAX &&
           header.height <= THUMBNAIL_SIDE_MAX && header.pixels <= THUMBNAIL_PIXELS_MAX &&
           header.scans <= (header.progressive ? THUMBNAIL_PROGRESSIVE_SCANS_MAX : THUMBNAIL_SEQUENTIAL_SCANS_MAX);
}
