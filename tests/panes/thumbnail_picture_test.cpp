#include "panes/video_list/thumbnail_header.h"
#include "panes/video_list/thumbnail_picture.h"
#include "service/oversized_png.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/mstream.h>

namespace {

// A small picture of `type` as its handler writes it.
std::string encoded(wxBitmapType type, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 40, 40);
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

// The JPEG's frame header, patched to announce `width` × `height`.
std::string jpeg_announcing(unsigned width, unsigned height)
{
    std::string jpeg = encoded(wxBITMAP_TYPE_JPEG, 120, 90);
    const size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    put_be16(jpeg, frame + 5, height);
    put_be16(jpeg, frame + 7, width);
    return jpeg;
}

void append_le16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// A GIF of `frames` black frames of `width` × `height`, two colours. Its
// image data repeats "clear, pixel 0", so codes stay three bits wide.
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
    for (int frame = 0; frame < frames; ++frame) {
        gif += ',';
        append_le16(gif, 0);
        append_le16(gif, 0);
        append_le16(gif, width);
        append_le16(gif, height);
        gif += '\0';
        gif += '\x02'; // LZW minimum code size
        for (size_t pos = 0; pos < data.size(); pos += 255) {
            const size_t length = std::min<size_t>(255, data.size() - pos);
            gif += static_cast<char>(length);
            gif += data.substr(pos, length);
        }
        gif += '\0';
    }
    gif += ';';
    return gif;
}

constexpr size_t GIF_FIRST_FRAME = 13 + 6;

// The GIF with its first frame announcing `width` × `height`.
std::string gif_frame_announcing(unsigned width, unsigned height)
{
    std::string gif = gif_of(120, 90, 1);
    const size_t frame = GIF_FIRST_FRAME;
    put_le16(gif, frame + 5, width);
    put_le16(gif, frame + 7, height);
    return gif;
}

std::string bmp_announcing(unsigned width, unsigned height)
{
    std::string bmp = encoded(wxBITMAP_TYPE_BMP, 120, 90);
    put_le16(bmp, 18, width);
    put_le16(bmp, 22, height);
    return bmp;
}

} // namespace

TEST(Thumbnail_Picture, HeadersGiveFormatAndSizeBeforeAnyDecoding)
{
    struct Case {
        const char* what;
        std::string body;
        Picture_Format format;
        std::uint32_t width, height;
        bool decoded; // within the bounds, and a picture
    };
    const std::string png = encoded(wxBITMAP_TYPE_PNG, 320, 240);
    const Case cases[] = {
        {"PNG", png, Picture_Format::PNG, 320, 240, true},
        {"JPEG", encoded(wxBITMAP_TYPE_JPEG, 120, 90), Picture_Format::JPEG, 120, 90, true},
        {"GIF", gif_of(120, 90, 1), Picture_Format::GIF, 120, 90, true},
        {"BMP", encoded(wxBITMAP_TYPE_BMP, 120, 90), Picture_Format::BMP, 120, 90, true},
        {"PNG at the bound", oversized_png(1024, 1024), Picture_Format::PNG, 1024, 1024, true},
        {"PNG one pixel wider", oversized_png(1025, 16), Picture_Format::PNG, 1025, 16, false},
        {"PNG of 20000 x 20000", oversized_png(20000, 20000), Picture_Format::PNG, 20000, 20000, false},
        {"JPEG of 60000 x 60000", jpeg_announcing(60000, 60000), Picture_Format::JPEG, 60000, 60000, false},
        {"GIF frame of 65535 x 65535", gif_frame_announcing(65535, 65535), Picture_Format::GIF, 65535, 65535, false},
        {"BMP of 30000 x 30000", bmp_announcing(30000, 30000), Picture_Format::BMP, 30000, 30000, false},
        {"PNG cut in its header", png.substr(0, 20), Picture_Format::UNKNOWN, 0, 0, false},
        {"PNG of no pixels", oversized_png(0, 10), Picture_Format::UNKNOWN, 0, 0, false},
        {"text", "<html>not a picture</html>", Picture_Format::UNKNOWN, 0, 0, false},
        {"empty", "", Picture_Format::UNKNOWN, 0, 0, false},
        {"JPEG without a frame header", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), Picture_Format::UNKNOWN, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture_Header header = read_picture_header(c.body);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        const std::unique_ptr<wxImage> image = thumbnail_image_from_body(c.body);
        ASSERT_EQ(image != nullptr, c.decoded);
        if (image) {
            EXPECT_EQ(image->GetSize(), wxSize(static_cast<int>(c.width), static_cast<int>(c.height)));
        }
    }
}

TEST(Thumbnail_Picture, EveryFrameOfAGifCounts)
{
    // Frames within the side bound, but together over the pixel bound: a
    // decoder would hold them all.
    const Picture_Header many = read_picture_header(gif_of(1000, 1000, 6));
    EXPECT_EQ(many.format, Picture_Format::GIF);
    EXPECT_EQ(many.pixels, 6u * 1000 * 1000);
    EXPECT_FALSE(thumbnail_header_acceptable(many));
    EXPECT_TRUE(thumbnail_header_acceptable(read_picture_header(gif_of(1000, 1000, 4))));
}
