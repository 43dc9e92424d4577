#include "thumbnails/thumbnail_header.h"

#include "thumbnails/body_bytes.h"
#include "thumbnails/thumbnail_jpeg.h"
#include "thumbnails/thumbnail_png.h"


namespace {

Picture_Header sized(Picture_Format format, std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0)
        return Picture_Header();
    return {format, width, height, std::uint64_t{width} * height};
}

Picture_Header png_header(const Body_Bytes& bytes)
{
    // The signature, then the IHDR chunk: length 13, type, width, height,
    // depth, colours, compression, filter, interlacing.
    if (!bytes.has(0, 8 + 8 + 13) || bytes.be32(8) != 13 || bytes.at(12) != 'I' || bytes.at(13) != 'H' ||
        bytes.at(14) != 'D' || bytes.at(15) != 'R')
        return Picture_Header();
    Picture_Header header = sized(Picture_Format::PNG, bytes.be32(16), bytes.be32(20));
    header.row_bytes = png_row_bytes(bytes, 16);
    return header.format == Picture_Format::UNKNOWN || header.row_bytes == 0 ? Picture_Header() : header;
}

// Skips a chain of GIF data sub-blocks from `pos`; false when it is cut.
bool skip_sub_blocks(const Body_Bytes& bytes, size_t& pos)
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

Picture_Header gif_header(const Body_Bytes& bytes)
{
    // The decoder draws the first frame into the logical screen and gives
    // the screen: that is the picture's size, and a frame must lie within
    // it. Every frame counts, though only the first is decoded: a
    // thumbnail is no animation of large pictures.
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
            const std::uint32_t left = bytes.le16(pos + 1);
            const std::uint32_t top = bytes.le16(pos + 3);
            const std::uint32_t width = bytes.le16(pos + 5);
            const std::uint32_t height = bytes.le16(pos + 7);
            if (width == 0 || height == 0 || left + width > header.width || top + height > header.height)
                return Picture_Header();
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

Picture_Header bmp_header(const Body_Bytes& bytes)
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
    const Body_Bytes bytes(body);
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
    if (header.width > THUMBNAIL_SIDE_MAX || header.height > THUMBNAIL_SIDE_MAX ||
        header.pixels > THUMBNAIL_PIXELS_MAX)
        return false;
    switch (header.format) {
    case Picture_Format::JPEG:
        return header.scans <= THUMBNAIL_PROGRESSIVE_SCANS_MAX &&
               (!header.progressive || header.pixels <= THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX);
    case Picture_Format::PNG:
        return header.row_bytes <= THUMBNAIL_PNG_ROW_BYTES_MAX;
    case Picture_Format::GIF:
    case Picture_Format::BMP:
        return true;
    case Picture_Format::UNKNOWN:
        break;
    }
    return false;
}
