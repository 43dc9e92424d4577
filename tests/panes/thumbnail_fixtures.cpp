#include "tests/panes/thumbnail_fixtures.h"

#include "thumbnails/thumbnail_header.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/mstream.h>
#include <zlib.h>

namespace {

void append_be32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// `size` zero bytes, compressed (zlib) into a few kilobytes for each
// megabyte.
std::string zeros_compressed(size_t size)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    const std::string zeros(1024 * 1024, '\0');
    std::string out;
    char buffer[64 * 1024];
    for (size_t left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const size_t piece = std::min(left, zeros.size());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = static_cast<uInt>(piece);
            left -= piece;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = deflate(&stream, Z_FINISH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

// A grey PNG of 16 × 16 with `extra` chunks before its image data, which
// inflates to `image_size` bytes (16 × 17 for exactly its rows).
std::string grey_png(const std::string& extra, size_t image_size)
{
    std::string header;
    append_be32(header, 16);
    append_be32(header, 16);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, not interlaced
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + extra +
           png_chunk("IDAT", zeros_compressed(image_size)) + png_chunk("IEND", "");
}

} // namespace

std::string encoded_picture(wxBitmapType type, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 40, 40);
    if (type == wxBITMAP_TYPE_GIF)
        image.ConvertToMono(0, 0, 0); // the GIF handler writes paletted pictures only
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

void put_be16(std::string& bytes, size_t offset, unsigned value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

void put_le16(std::string& bytes, size_t offset, unsigned value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

std::string jpeg_of_scans(int scans)
{
    // A sequential JPEG's tables and frame header, made progressive, at the
    // largest a progressive thumbnail may be; then an AC table of one code,
    // the longest run of empty blocks (EOB14), and AC scans of the first
    // colour that each say the one run: every scan passes over all blocks,
    // cheaply, which makes thousands of them cost. Each scan codes one
    // coefficient of its own a bit coarse, then (past 63 scans) refines
    // one, as a progression may; past 126 the scans repeat.
    const int side = static_cast<int>(std::min<double>(THUMBNAIL_SIDE_MAX,
                                                       std::sqrt(double(THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX))));
    const std::string sequential = encoded_picture(wxBITMAP_TYPE_JPEG, side, side);
    const size_t frame = sequential.find("\xFF\xC0");
    const size_t first_scan = sequential.find("\xFF\xDA");
    EXPECT_NE(frame, std::string::npos);
    EXPECT_NE(first_scan, std::string::npos);
    std::string jpeg = sequential.substr(0, first_scan);
    jpeg[frame + 1] = '\xC2';
    std::string table("\xFF\xC4\x00\x14\x10\x01", 6);
    table += std::string(15, '\0') + "\xE0";
    jpeg += table;
    // Component 1, tables 0, one coefficient and its point transforms; the
    // code, 14 bits of run.
    for (int i = 0; i < scans; ++i) {
        const char coefficient = static_cast<char>(1 + i % 63);
        const char transforms = i % 126 < 63 ? '\x01' : '\x10';
        jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00", 7) + coefficient + coefficient + transforms + "\x7F\xFD";
    }
    return jpeg + "\xFF\xD9";
}

std::vector<Hostile_Picture> hostile_pictures()
{
    // The first frame's LZW minimum code size, after its descriptor.
    const size_t code_size = GIF_FIRST_FRAME + 10;
    const std::string gif = gif_of(120, 90, 1);
    std::string code_size_too_large = gif;
    code_size_too_large[code_size] = '\x0C';
    std::string bmp_that_lies = encoded_picture(wxBITMAP_TYPE_BMP, 120, 90);
    put_le16(bmp_that_lies, 18, 1024); // 3 MB of pixels announced, 32 KB sent
    put_le16(bmp_that_lies, 22, 1024);
    return {
        // Wrote 4 GiB below a stack buffer in the toolkit's GIF decoder.
        {"24-byte GIF", std::string("\x47\x49\x46\x38\x37\x61\xff\x00\x10\x00\x00\x2f\x00\x2c\x10\x00"
                                    "\xfc\x55\x60\x00\x24\x00\x01\x02", 24), false},
        {"GIF cut in its image data", gif.substr(0, gif.size() / 2), true},
        {"GIF with an LZW code size of 12", code_size_too_large, false},
        {"GIF of 100000 one-pixel frames", gif_of(1, 1, 100000), true},
        {"progressive JPEG of 60000 scans", jpeg_of_scans(60000), false},
        {"BMP whose header lies", bmp_that_lies, false},
        {"PNG whose image data inflates to 64 MB", grey_png("", 64u << 20), false},
        // What the decoder would hold in memory whole.
        {"PNG whose text inflates to 64 MB",
         grey_png(png_chunk("zTXt", std::string("Comment\0\0", 9) + zeros_compressed(64u << 20)), 16 * 17), true},
        {"PNG whose colour profile inflates to 64 MB",
         grey_png(png_chunk("iCCP", std::string("icc\0\0", 5) + zeros_compressed(64u << 20)), 16 * 17), true},
    };
}

long long peak_memory()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}
