// The PNG reader: the decoder is handed the picture's chunks alone, its
// image data inflated once, here, and stored; it makes of them what it
// makes of the whole body.

#include "tests/support/thumbnail_samples.h"
#include "tests/thumbnails/plain_decode.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_png.h"

#include <gtest/gtest.h>

namespace {

struct Chunk {
    std::string type;
    std::string data;
};

std::vector<Chunk> chunks_of(const std::string& png)
{
    std::vector<Chunk> chunks;
    const Body_Bytes bytes(png);
    for (size_t pos = 8; bytes.has(pos, 12) && bytes.has(pos + 12, bytes.be32(pos)); pos += 12 + bytes.be32(pos))
        chunks.push_back({png.substr(pos + 4, 4), png.substr(pos + 8, bytes.be32(pos))});
    return chunks;
}

// `png` with `extra` chunks after its header and `late` after its image
// data.
std::string with_chunks(const std::string& png, const std::string& extra, const std::string& late = "")
{
    const size_t header_end = 8 + 12 + 13;
    const size_t end = png.size() - 12;
    return png.substr(0, header_end) + extra + png.substr(header_end, end - header_end) + late + png.substr(end);
}

// What png_deflate_blocks_max() allows the 8-bit RGB PNG of that size.
int deflate_blocks_max(int width, int height)
{
    const std::string png = encoded_sample(Sample_Format::PNG_RGB, width, height);
    return static_cast<int>(png_deflate_blocks_max(Body_Bytes(png), 16));
}

bool same_pixels(const Rgb_Picture& a, const Rgb_Picture& b)
{
    return a.width == b.width && a.height == b.height && !a.rgb.empty() && a.rgb == b.rgb;
}

} // namespace

TEST(Png_Reader, TheDecoderIsHandedThePictureChunksWithTheirRowsStored)
{
    const std::string text = png_chunk("tEXt", std::string("Comment\0a few words", 19)) +
                             png_chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0<x/>", 26));
    const std::string transparency = png_chunk("tRNS", std::string("\x00\x10\x00\x20\x00\x30", 6));
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"8-bit RGB", with_chunks(encoded_sample(Sample_Format::PNG_RGB, 150, 100), text + transparency, text)},
        {"16-bit RGBA", with_chunks(encoded_sample(Sample_Format::PNG_RGBA64, 150, 100), text)},
        {"interlaced", with_chunks(encoded_sample(Sample_Format::PNG_RGBA64_INTERLACED, 150, 100), text)},
        // More rows than one stored block holds.
        {"large", encoded_sample(Sample_Format::PNG_RGB, 300, 200)},
        // Nearly as many deflate blocks as an encoder may write.
        {"of many deflate blocks", png_of_empty_blocks(150, 100, deflate_blocks_max(150, 100) - 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string kept;
        ASSERT_TRUE(png_for_decoding(c.body, kept));
        std::vector<std::string> types;
        for (const Chunk& kept_chunk : chunks_of(kept))
            types.push_back(kept_chunk.type);
        std::vector<std::string> expected = {"IHDR", "IDAT", "IEND"};
        if (c.body.find("tRNS") != std::string::npos)
            expected.insert(expected.begin() + 1, "tRNS");
        EXPECT_EQ(types, expected);
        // Stored blocks as large as they may be: the image data is its rows
        // and a few bytes more, however many chunks it came in.
        const std::string& image_data = chunks_of(kept)[types.size() - 2].data;
        const std::uint64_t rows = png_row_bytes(Body_Bytes(c.body), 16);
        EXPECT_GT(image_data.size(), rows);
        EXPECT_LT(image_data.size(), rows + 64 + rows / 0xFFFF * 5);
        EXPECT_TRUE(same_pixels(plain_decode(kept, "png"), plain_decode(c.body, "png")));
        Rgb_Picture picture;
        EXPECT_TRUE(decode_thumbnail(c.body, {133, 97}, picture));
    }
}

TEST(Png_Reader, RefusesImageDataThatIsBrokenTooLongOrOutOfPlaceAndASecondHeader)
{
    const std::string png = encoded_sample(Sample_Format::PNG_RGB, 64, 48);
    std::string broken = png;
    broken[png.find("IDAT") + 4] = '\0'; // no zlib header
    const std::string header = png.substr(8, 12 + 13);
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"image data that does not inflate", broken},
        {"a header chunk after the image data", with_chunks(png, "", header)},
        {"a palette after the image data", with_chunks(png, "", png_chunk("PLTE", std::string(6, '\x10')))},
        {"no image data", png.substr(0, 8 + 12 + 13) + png.substr(png.size() - 12)},
        {"a second header", with_chunks(png, header)},
        {"image data of more deflate blocks than an encoder writes",
         png_of_empty_blocks(64, 48, deflate_blocks_max(64, 48))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string kept;
        EXPECT_FALSE(png_for_decoding(c.body, kept));
        Rgb_Picture picture;
        EXPECT_FALSE(decode_thumbnail(c.body, {133, 97}, picture));
    }
}
