/*
 * Checks that picture bodies are sized up from their headers before any decoding, and refused when
 * too big or oddly made. read_picture_header gives the format and size, plus the pixels of all
 * frames and a JPEG's scan count. thumbnail_header_acceptable judges that header.
 * thumbnail_image_from_body returns either a picture scaled by drawn_size to fit THUMBNAIL_ROOM,
 * or null. The helpers at the top take a small real encoding and rewrite its size fields, so a
 * huge size is announced without a huge body.
 */
#include "thumbnails/thumbnail_header.h"
#include "panes/video_list/cell_layout.h"
#include "panes/video_list/thumbnail_picture.h"
#include "thumbnails/thumbnail_decoder.h"
#include "service/oversized_png.h"
#include "tests/panes/thumbnail_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The JPEG's frame header, patched to announce `width` × `height`.
std::string jpeg_announcing(unsigned width, unsigned height)
{
    // A real 120 × 90 encoding keeps every other segment valid; only the announced size changes.
    std::string jpeg = encoded_picture(wxBITMAP_TYPE_JPEG, 120, 90);
    const size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    // Height is written before width because the JPEG frame header stores them in that order,
    // big-endian, after the marker, the length and the precision byte.
    put_be16(jpeg, frame + 5, height);
    put_be16(jpeg, frame + 7, width);
    return jpeg;
}

// The GIF with its first frame announcing `width` × `height`.
std::string gif_frame_announcing(unsigned width, unsigned height)
{
    // The logical screen stays 120 × 90, so only the frame grows past the screen that holds it.
    std::string gif = gif_of(120, 90, 1);
    const size_t frame = GIF_FIRST_FRAME;
    // GIF sizes are little-endian, and width comes before height in the frame's descriptor.
    put_le16(gif, frame + 5, width);
    put_le16(gif, frame + 7, height);
    return gif;
}

// The BMP with its info header patched to announce `width` × `height`.
std::string bmp_announcing(unsigned width, unsigned height)
{
    std::string bmp = encoded_picture(wxBITMAP_TYPE_BMP, 120, 90);
    // Only the low two bytes of each four-byte size field change. For a 120 × 90 source the high
    // bytes are zero, so any value up to 65535 is announced exactly.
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
        bool decoded; // within the bounds, and a picture (at the size drawn)
    };
    // Kept apart so that the cut case below can take its first 20 bytes.
    const std::string png = encoded_picture(wxBITMAP_TYPE_PNG, 320, 240);
    // The side bound is 1024: 1024 × 1024 still decodes, but 1025 × 16 is refused though its pixel
    // count is small. A GIF frame outside its screen, an empty PNG, a header cut short or a JPEG
    // with no frame header all give UNKNOWN and a zero size, not a partial header.
    const Case cases[] = {
        {"PNG", png, Picture_Format::PNG, 320, 240, true},
        {"JPEG", encoded_picture(wxBITMAP_TYPE_JPEG, 120, 90), Picture_Format::JPEG, 120, 90, true},
        {"GIF", gif_of(120, 90, 1), Picture_Format::GIF, 120, 90, true},
        {"BMP", encoded_picture(wxBITMAP_TYPE_BMP, 120, 90), Picture_Format::BMP, 120, 90, true},
        {"PNG at the bound", oversized_png(1024, 1024), Picture_Format::PNG, 1024, 1024, true},
        {"PNG one pixel wider", oversized_png(1025, 16), Picture_Format::PNG, 1025, 16, false},
        {"PNG of 20000 x 20000", oversized_png(20000, 20000), Picture_Format::PNG, 20000, 20000, false},
        {"JPEG of 60000 x 60000", jpeg_announcing(60000, 60000), Picture_Format::JPEG, 60000, 60000, false},
        {"GIF frame of 65535 x 65535 on a screen of 120 x 90", gif_frame_announcing(65535, 65535), Picture_Format::UNKNOWN, 0, 0, false},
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
        // A body decodes only where `decoded` says so. The result must then be the size drawn_size
        // gives for the announced size, and it must fit THUMBNAIL_ROOM.
        const std::unique_ptr<wxImage> image = thumbnail_image_from_body(c.body);
        ASSERT_EQ(image != nullptr, c.decoded);
        if (image) {
            const Picture_Size drawn = drawn_size(c.width, c.height, {THUMBNAIL_ROOM.width, THUMBNAIL_ROOM.height});
            EXPECT_EQ(image->GetSize(), wxSize(drawn.width, drawn.height));
            EXPECT_LE(drawn.width, THUMBNAIL_ROOM.width);
            EXPECT_LE(drawn.height, THUMBNAIL_ROOM.height);
        }
    }
}

TEST(Thumbnail_Picture, EveryFrameOfAGifCounts)
{
    // Frames within the side bound, but together over the pixel bound: a
    // decoder would hold them all.
    const Picture_Header many = read_picture_header(gif_of(1000, 1000, 6));
    EXPECT_EQ(many.format, Picture_Format::GIF);
    // The count covers every frame: 6 × 1000 × 1000 = 6,000,000 is refused while 4 frames
    // (4,000,000) pass, so the pixel bound lies between the two.
    EXPECT_EQ(many.pixels, 6u * 1000 * 1000);
    EXPECT_FALSE(thumbnail_header_acceptable(many));
    EXPECT_TRUE(thumbnail_header_acceptable(read_picture_header(gif_of(1000, 1000, 4))));
}

TEST(Thumbnail_Picture, AJpegIsRefusedForScansNoEncoderWrites)
{
    // A sequential picture's scan, repeated: each one more pass.
    const std::string sequential = encoded_picture(wxBITMAP_TYPE_JPEG, 120, 90);
    const size_t scan = sequential.find("\xFF\xDA");
    const size_t end = sequential.rfind("\xFF\xD9");
    ASSERT_NE(scan, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The body up to its end marker, then the same scan again and a new end marker: one sequential
    // frame given two scans.
    const std::string twice = sequential.substr(0, end) + sequential.substr(scan, end - scan) + "\xFF\xD9";
    struct Case {
        const char* what;
        std::string body;
        bool acceptable;
    };
    // Up to 100 scans pass and 101 do not. A body cut short inside its third scan is still
    // acceptable.
    const Case cases[] = {
        {"sequential", sequential, true},
        {"sequential, its scan twice", twice, false},
        {"progressive of 100 scans", jpeg_of_scans(100), true},
        {"progressive of 101 scans", jpeg_of_scans(101), false},
        {"progressive of 60000 scans", jpeg_of_scans(60000), false},
        {"cut in its third scan", jpeg_of_scans(3).substr(0, jpeg_of_scans(3).size() - 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(thumbnail_header_acceptable(read_picture_header(c.body)), c.acceptable);
    }
    EXPECT_EQ(read_picture_header(jpeg_of_scans(100)).scans, 100u);
    EXPECT_TRUE(thumbnail_image_from_body(sequential));
    // Decoding refuses the doubled scan as well, not only the header check.
    EXPECT_FALSE(thumbnail_image_from_body(twice));
}

TEST(Thumbnail_Picture, HostilePicturesAreDecodedOrRefusedWithoutFault)
{
    // Each crashed, hung or swelled a decoder. Now each comes back, with
    // its first picture or none, and none swells the process.
    const std::vector<Hostile_Picture> pictures = hostile_pictures();
    // Peak memory, not current memory, is compared, so a decoder that swelled and then freed again
    // would still show. The growth across all pictures must stay under 100 MiB (104,857,600
    // bytes).
    const long long before = peak_memory();
    for (const Hostile_Picture& picture : pictures) {
        SCOPED_TRACE(picture.what);
        const std::unique_ptr<wxImage> image = thumbnail_image_from_body(picture.body);
        EXPECT_EQ(image != nullptr, picture.decoded);
    }
    EXPECT_LT(peak_memory() - before, 100LL * 1024 * 1024);
}
