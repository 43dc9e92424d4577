#include "tests/panes/thumbnail_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/mstream.h>

namespace {

void append_le16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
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

// Its image data repeats "clear, pixel 0", so codes stay three bits wide.
std::string gif_of(unsigned width, unsigned height, int frames)
{
    std::string gif = "GIF89a";
    append_le16(gif, width);
    append_le16(gif, height);
    gif += std::string("\x80\x00\x00", 3);                    // two-colour table follows
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    std::string data;
    unsigned long bits = 0;
    int bit_count = 0;
    auto put_code = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << bit_count;
        for (bit_count += 3; bit_count >= 8; bit_count -= 8, bits >>= 8)
            data += static_cast<char>(bits & 0xFF);
    };
    for (unsigned long pixel = 0; pixel < static_cast<unsigned long>(width) * height; ++pixel) {
        put_code(4); // clear
        put_code(0);
    }
    put_code(5); // end
    if (bit_count > 0)
        data += static_cast<char>(bits & 0xFF);
    std::string frame = ",";
    append_le16(frame, 0);
    append_le16(frame, 0);
    append_le16(frame, width);
    append_le16(frame, height);
    frame += '\0';
    frame += '\x02'; // LZW minimum code size
    for (size_t pos = 0; pos < data.size(); pos += 255) {
        const size_t length = std::min<size_t>(255, data.size() - pos);
        frame += static_cast<char>(length);
        frame += data.substr(pos, length);
    }
    frame += '\0';
    for (int i = 0; i < frames; ++i)
        gif += frame;
    gif += ';';
    return gif;
}

std::string jpeg_of_scans(int scans)
{
    // A sequential JPEG's tables and frame header, made progressive, then
    // AC scans of the first colour, each with a few bytes of zero bits.
    const std::string sequential = encoded_picture(wxBITMAP_TYPE_JPEG, 1024, 1024);
    const size_t frame = sequential.find("\xFF\xC0");
    const size_t first_scan = sequential.find("\xFF\xDA");
    EXPECT_NE(frame, std::string::npos);
    EXPECT_NE(first_scan, std::string::npos);
    std::string jpeg = sequential.substr(0, first_scan);
    jpeg[frame + 1] = '\xC2';
    const std::string scan = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + std::string(24, '\0');
    for (int i = 0; i < scans; ++i)
        jpeg += scan;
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
    };
}
