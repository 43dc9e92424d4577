// The JPEG walk: what it refuses, and what of an honest JPEG reaches the
// decoder (its picture's segments, nothing else, nothing out of place).

#include "tests/support/jpeg_writer.h"
#include "tests/support/thumbnail_samples.h"
#include "tests/thumbnails/plain_decode.h"
#include "thumbnails/thumbnail_decoder.h"
#include "thumbnails/thumbnail_header.h"
#include "thumbnails/thumbnail_jpeg.h"

#include <gtest/gtest.h>

namespace {

// This is the size passed to every decode_thumbnail call in these tests.
constexpr Picture_Size ROOM{133, 97};
// Converted to int so that the cases can ask for one more or one fewer than each bound.
constexpr int HUFFMAN_TABLES_MAX = static_cast<int>(JPEG_HUFFMAN_TABLES_MAX);
constexpr int QUANTIZATION_TABLES_MAX = static_cast<int>(JPEG_QUANTIZATION_TABLES_MAX);
constexpr int POINT_TRANSFORM_MAX = static_cast<int>(JPEG_POINT_TRANSFORM_MAX);

// A 16 × 16 JPEG of three colours at 4:2:0, sequential or progressive
// (libjpeg's progression), with restart markers every `restart` MCUs.
std::string small_jpeg(bool progressive, int restart = 0)
{
    Jpeg_Plan plan;
    plan.width = plan.height = 16;
    plan.components = {{2, 2}, {1, 1}, {1, 1}};
    plan.progressive = progressive;
    if (progressive)
        plan.scans = libjpeg_progression();
    plan.restart_interval = restart;
    // The DC value varies with component and block position. AC coefficients 1 to 5 get k - 3,
    // from -2 to 2, and the rest are 0, so blocks differ and the AC bands hold data.
    plan.coefficient = [](int c, int x, int y, int k) { return k == 0 ? 10 * c + 5 * x - 7 * y : k < 6 ? k - 3 : 0; };
    return write_jpeg(plan);
}

// Where the segment of `marker` starts (its 0xFF), the `nth` of them.
size_t segment_at(const std::string& jpeg, unsigned marker, int nth = 0)
{
    const std::string code{'\xFF', static_cast<char>(marker)};
    size_t at = jpeg.find(code);
    // Each further search starts past the two marker bytes just found, so `nth` 1 is the second
    // occurrence of the pair.
    for (int i = 0; i < nth && at != std::string::npos; ++i)
        at = jpeg.find(code, at + 2);
    // EXPECT rather than ASSERT, because this helper returns a value. The marker is printed in hex
    // to show which search failed.
    EXPECT_NE(at, std::string::npos) << std::hex << marker;
    return at;
}

std::string segment_of(const std::string& jpeg, unsigned marker, int nth = 0)
{
    const size_t at = segment_at(jpeg, marker, nth);
    // The big-endian length counts itself and the data but not the two marker bytes, hence 2 +
    // length. A length of 17 gives a 19-byte segment.
    const size_t length = static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    return jpeg.substr(at, 2 + length);
}

std::string inserted(const std::string& jpeg, size_t at, const std::string& bytes)
{
    return jpeg.substr(0, at) + bytes + jpeg.substr(at);
}

// The segment of `marker` with its byte `offset` (from its 0xFF) set.
std::string patched(std::string jpeg, unsigned marker, size_t offset, unsigned value, int nth = 0)
{
    // Offsets count from the 0xFF. Offset 1 is the marker code and 2–3 are the length. In a frame
    // header, 4 is the sample precision, 5–6 the height, 7–8 the width and 9 the component count.
    jpeg[segment_at(jpeg, marker, nth) + offset] = static_cast<char>(value);
    return jpeg;
}

std::string without(const std::string& jpeg, unsigned marker)
{
    const std::string segment = segment_of(jpeg, marker);
    // Only the first segment of `marker` is removed; later ones stay.
    return jpeg.substr(0, segment_at(jpeg, marker)) + jpeg.substr(segment_at(jpeg, marker) + segment.size());
}

struct Frame_Component {
    int id;
    int sampling; // across and down, four bits each
    int table = 0;
};

// A sequential 16 × 16 JPEG's frame header of `components`.
std::string frame_header(const std::vector<Frame_Component>& components)
{
    // The fixed part is 8-bit precision, height 16, width 16, then the component count. Each
    // component adds its id, its sampling byte and its quantization table slot.
    std::string data{8, 0, 16, 0, 16, static_cast<char>(components.size())};
    for (const Frame_Component& component : components)
        data += std::string{static_cast<char>(component.id), static_cast<char>(component.sampling),
                            static_cast<char>(component.table)};
    return jpeg_segment(0xC0, data);
}

std::string with_frame(const std::string& jpeg, const std::string& frame)
{
    const size_t at = segment_at(jpeg, 0xC0);
    // Replaces the first 0xC0 segment whole, whatever its length, so a frame header with a
    // different component count fits.
    return jpeg.substr(0, at) + frame + jpeg.substr(at + segment_of(jpeg, 0xC0).size());
}

// A Huffman table segment of `kind` (class and slot) whose codes are all
// one bit long: `codes` of them, then `symbols`.
std::string one_bit_codes(unsigned kind, unsigned codes, const std::string& symbols)
{
    // The kind byte comes first, then 16 counts of codes by length. The first count is `codes`,
    // the 15 lengths after it are 0, and the symbols follow. Three one-bit codes are more than one
    // bit can hold.
    return jpeg_segment(0xC4, std::string{static_cast<char>(kind), static_cast<char>(codes)} + std::string(15, '\0') +
                                  symbols);
}

// `count` Huffman tables of one code, in one segment.
std::string huffman_tables(int count)
{
    std::string data;
    for (int i = 0; i < count; ++i)
        data += one_bit_codes(0x11, 1, "\x01").substr(4);
    return jpeg_segment(0xC4, data);
}

std::string quantization_tables(int count)
{
    std::string data;
    for (int i = 0; i < count; ++i)
        data += std::string(1, '\x01') + std::string(64, '\x10');
    return jpeg_segment(0xDB, data);
}

// The progressive JPEG with its scans replaced by `scans` (component
// indexes from 0, Ss, Se, Ah, Al), each with its data of one byte.
std::string progression(const std::vector<Jpeg_Scan>& scans)
{
    const std::string jpeg = small_jpeg(true);
    // Everything before the first scan is kept: SOI, the tables and the frame header.
    std::string out = jpeg.substr(0, segment_at(jpeg, 0xDA));
    for (const Jpeg_Scan& scan : scans) {
        std::string header(1, static_cast<char>(scan.components.size()));
        for (int c : scan.components)
            header += std::string{static_cast<char>(c + 1), 0};
        header += std::string{static_cast<char>(scan.first), static_cast<char>(scan.last),
                              static_cast<char>(scan.high << 4 | scan.low)};
        // Every scan gets a single data byte, 0x3F, whatever its band.
        out += jpeg_segment(0xDA, header) + '\x3F';
    }
    // The body ends with EOI, so only the scan headers differ between cases.
    return out + "\xFF\xD9";
}

// The markers of a JPEG's segments in order, its scan data skipped.
std::vector<unsigned> markers_of(const std::string& jpeg)
{
    std::vector<unsigned> markers;
    size_t pos = 0;
    while (pos + 1 < jpeg.size()) {
        if (static_cast<unsigned char>(jpeg[pos]) != 0xFF) {
            ADD_FAILURE() << "a byte between segments at " << pos;
            return markers;
        }
        const unsigned marker = static_cast<unsigned char>(jpeg[pos + 1]);
        // 0xFF after 0xFF is a fill byte before a marker, so the walk moves one byte on and reads
        // again.
        if (marker == 0xFF) {
            ++pos; // fill
            continue;
        }
        markers.push_back(marker);
        // SOI and EOI carry no length field.
        if (marker == 0xD8 || marker == 0xD9) {
            pos += 2;
            continue;
        }
        pos += 2 + (static_cast<unsigned char>(jpeg[pos + 2]) << 8 | static_cast<unsigned char>(jpeg[pos + 3]));
        if (marker != 0xDA)
            continue;
        // Scan data: bytes, FF 00 and restart markers, up to the next
        // marker's fill bytes.
        for (; pos + 1 < jpeg.size(); ++pos) {
            if (static_cast<unsigned char>(jpeg[pos]) != 0xFF)
                continue;
            const unsigned next = static_cast<unsigned char>(jpeg[pos + 1]);
            // Stuffed FF 00 and restart markers D0–D7 belong to the scan data. This step and the
            // loop's own step pass over both bytes. Any other marker ends the data at its 0xFF.
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                ++pos;
            else
                break;
        }
    }
    return markers;
}

bool same_pixels(const Rgb_Picture& a, const Rgb_Picture& b)
{
    // A failed decode leaves rgb empty, so two failures never count as the same pixels.
    return a.width == b.width && a.height == b.height && !a.rgb.empty() && a.rgb == b.rgb;
}

} // namespace

TEST(Jpeg_Walk, RefusesWhatIsOutOfPlaceNotUnderstoodOrNotDecoded)
{
    const std::string jpeg = small_jpeg(false);
    const std::string progressive = small_jpeg(true);
    const size_t frame = segment_at(jpeg, 0xC0);
    const size_t scan = segment_at(jpeg, 0xDA);
    const std::string two_bytes = std::string(2, '\0');
    struct Case {
        const char* what;
        std::string body;
    };
    // Each body is the small JPEG, or its progressive form, with one change, so a refusal can only
    // come from that change.
    std::vector<Case> cases = {
        {"a stray byte between segments", inserted(jpeg, frame, std::string(1, '\0'))},
        {"a stray 0xFF 0x00 between segments", inserted(jpeg, frame, std::string("\xFF\x00", 2))},
        {"a second SOI before the frame header", inserted(jpeg, frame, "\xFF\xD8")},
        {"a second SOI after the scan data", inserted(jpeg, jpeg.size() - 2, "\xFF\xD8")},
        {"a second frame header", inserted(jpeg, scan, segment_of(jpeg, 0xC0))},
        {"a second frame header after the scan", inserted(jpeg, jpeg.size() - 2, segment_of(jpeg, 0xC0))},
        {"a scan before the frame header", without(jpeg, 0xC0)},
        {"no scan", jpeg.substr(0, scan) + "\xFF\xD9"},
        {"a segment shorter than its length field", inserted(jpeg, frame, std::string("\xFF\xFE\x00\x01", 4))},
        {"a restart marker between segments", inserted(jpeg, frame, "\xFF\xD0")},
        {"a height given later (DNL)", patched(patched(jpeg, 0xC0, 5, 0), 0xC0, 6, 0)},
        {"no width", patched(patched(jpeg, 0xC0, 7, 0), 0xC0, 8, 0)},
        {"12-bit samples", patched(patched(jpeg, 0xC0, 4, 12), 0xC0, 1, 0xC1)},
        {"two colours", with_frame(jpeg, frame_header({{1, 0x11}, {2, 0x11}}))},
        {"four colours (CMYK)", progressive_jpeg_sample(16, 16, 4)},
        {"luma sampled 3 across", with_frame(jpeg, frame_header({{1, 0x31}, {2, 0x11}, {3, 0x11}}))},
        {"chroma sampled twice", with_frame(jpeg, frame_header({{1, 0x22}, {2, 0x21}, {3, 0x11}}))},
        {"a colour id of 0xFF", with_frame(jpeg, frame_header({{0xFF, 0x22}, {2, 0x11}, {3, 0x11}}))},
        {"a colour id twice", with_frame(jpeg, frame_header({{1, 0x22}, {1, 0x11}, {3, 0x11}}))},
        {"a sampling factor of 0", with_frame(jpeg, frame_header({{1, 0x20}, {2, 0x11}, {3, 0x11}}))},
        {"a frame header cut in its components", patched(jpeg, 0xC0, 3, 17 - 3)},
        {"a Huffman table of more codes than its lengths hold", inserted(jpeg, scan, one_bit_codes(0x11, 3, "\x01\x02\x03"))},
        {"a Huffman table of no codes", inserted(jpeg, scan, one_bit_codes(0x11, 0, ""))},
        {"a Huffman table of class 2", inserted(jpeg, scan, one_bit_codes(0x21, 1, "\x01"))},
        {"a Huffman table in slot 4", inserted(jpeg, scan, one_bit_codes(0x14, 1, "\x01"))},
        {"a Huffman table longer than its segment", inserted(jpeg, scan, one_bit_codes(0x11, 2, "\x01"))},
        {"an empty Huffman segment", inserted(jpeg, scan, jpeg_segment(0xC4, ""))},
        {"a quantization table with a zero", patched(jpeg, 0xDB, 20, 0)},
        {"a quantization table of 24 bits", patched(jpeg, 0xDB, 4, 0x20)},
        {"a quantization table cut short", inserted(jpeg, scan, jpeg_segment(0xDB, std::string(64, '\x10').replace(0, 1, 1, '\0')))},
        {"a scan of Huffman tables not defined", patched(jpeg, 0xDA, 6, 0x11)},
        {"a frame of a quantization table not defined", with_frame(jpeg, frame_header({{1, 0x22, 1}, {2, 0x11}, {3, 0x11}}))},
        {"a frame with quantization table 4", with_frame(jpeg, frame_header({{1, 0x22, 4}, {2, 0x11}, {3, 0x11}}))},
        {"more Huffman tables than encoders write", inserted(jpeg, scan, huffman_tables(HUFFMAN_TABLES_MAX - 1))},
        {"more quantization tables than encoders write", inserted(jpeg, scan, quantization_tables(QUANTIZATION_TABLES_MAX))},
        {"a restart interval of three bytes", inserted(jpeg, scan, jpeg_segment(0xDD, std::string(3, '\0')))},
        {"a scan of a colour not in the frame", patched(jpeg, 0xDA, 5, 9)},
        {"a scan of one colour twice", patched(jpeg, 0xDA, 7, 1)},
        {"a scan of Huffman table 4", patched(jpeg, 0xDA, 6, 0x40)},
        {"a scan of no colours", patched(jpeg, 0xDA, 4, 0)},
        {"a sequential scan from coefficient 1", patched(jpeg, 0xDA, 11, 1)},
        {"a sequential scan to coefficient 62", patched(jpeg, 0xDA, 12, 62)},
        {"a sequential scan with a point transform", patched(jpeg, 0xDA, 13, 1)},
        {"a sequential colour coded twice", inserted(jpeg, jpeg.size() - 2, segment_of(jpeg, 0xDA) + '\x3F')},
        {"an AC scan of two colours", progression({{{0}, 0, 0, 0, 0}, {{1}, 0, 0, 0, 0}, {{0, 1}, 1, 5, 0, 0}})},
        {"a DC scan with AC coefficients", progression({{{0, 1, 2}, 0, 5, 0, 0}})},
        {"a scan past coefficient 63", progression({{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 64, 0, 0}})},
        {"a band that ends before it starts", progression({{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 9, 5, 0, 0}})},
        {"a refinement before the first pass", progression({{{0, 1, 2}, 0, 0, 1, 0}})},
        {"a first pass twice", progression({{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}, {{0}, 5, 9, 0, 0}})},
        {"a refinement of two bits", progression({{{0, 1, 2}, 0, 0, 0, 2}, {{0, 1, 2}, 0, 0, 2, 0}})},
        {"a refinement of a bit not coded",
         progression({{{0, 1, 2}, 0, 0, 0, 1}, {{0, 1, 2}, 0, 0, 1, 0}, {{0, 1, 2}, 0, 0, 1, 0}})},
        {"a first pass coarser than encoders write", progression({{{0, 1, 2}, 0, 0, 0, POINT_TRANSFORM_MAX + 1}})},
    };
    // Frame kinds not decoded: lossless, hierarchical, arithmetic coding,
    // JPEG-LS; and markers that have no place here.
    for (unsigned kind : {0xC3u, 0xC5u, 0xC6u, 0xC7u, 0xC9u, 0xCAu, 0xCBu, 0xCDu, 0xCEu, 0xCFu, 0xF7u})
        cases.push_back({"a frame kind not decoded", patched(jpeg, 0xC0, 1, kind)});
    // Each marker is inserted as a segment with two bytes of data before the frame header.
    for (unsigned marker : {0x01u, 0xC8u, 0xCCu, 0xDCu, 0xDEu, 0xDFu, 0xF0u, 0xF8u, 0xFDu})
        cases.push_back({"a marker with no place here", inserted(jpeg, frame, jpeg_segment(marker, two_bytes))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the header reader and the decoder must refuse, so neither path lets a case through.
        EXPECT_EQ(read_picture_header(c.body).format, Picture_Format::UNKNOWN);
        Rgb_Picture picture;
        EXPECT_FALSE(decode_thumbnail(c.body, ROOM, picture));
    }
    // The same pictures as they were are decoded.
    for (const std::string& body : {jpeg, progressive}) {
        // The unchanged pictures decode, so each refusal above comes from its change.
        Rgb_Picture picture;
        EXPECT_TRUE(decode_thumbnail(body, ROOM, picture));
    }
    // Its own tables, and as many more as the bounds leave.
    EXPECT_TRUE(thumbnail_header_acceptable(
        read_picture_header(inserted(jpeg, scan, huffman_tables(HUFFMAN_TABLES_MAX - 2)))));
    // Together with the case above that inserts QUANTIZATION_TABLES_MAX tables, this shows one
    // table fewer passes, so the bound is met exactly. The Huffman check just before works the
    // same way, one table below the refused case.
    EXPECT_TRUE(thumbnail_header_acceptable(
        read_picture_header(inserted(jpeg, scan, quantization_tables(QUANTIZATION_TABLES_MAX - 1)))));
}

TEST(Jpeg_Walk, TheDecoderIsHandedThePictureSegmentsAloneAndDecodesThemAsTheWholeBody)
{
    // Metadata before the frame and between scans, fill bytes before
    // markers, restart markers in the scan data, and bytes after the end.
    const std::string exif = jpeg_segment(0xE1, std::string("Exif\0\0MM\0\x2A\0\0\0\x08\0\0", 16));
    const std::string icc = jpeg_segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(40, 'p'));
    const std::string comment = jpeg_segment(0xFE, "made by hand");
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        std::string jpeg = small_jpeg(progressive, 1);
        // Sequential: the comment goes before EOI. Progressive: it goes before the second scan.
        // Both are followed by two fill bytes before the next marker.
        jpeg = inserted(jpeg, progressive ? segment_at(jpeg, 0xDA, 1) : jpeg.size() - 2, comment + "\xFF\xFF");
        // Inserted at offset 2, right after SOI, so metadata comes before the tables and frame.
        jpeg = inserted(jpeg, 2, exif + icc);
        // These bytes come after EOI and must not reach the decoder.
        const std::string body = jpeg + std::string("trailing bytes");
        std::string kept;
        ASSERT_TRUE(jpeg_for_decoding(body, kept));
        const std::vector<unsigned> markers = markers_of(kept);
        ASSERT_FALSE(markers.empty());
        EXPECT_EQ(markers.front(), 0xD8u);
        EXPECT_EQ(markers.back(), 0xD9u);
        // One SOI only, so the walk copies none of its own SOI twice.
        EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xD8u), 1);
        for (unsigned marker : markers)
            EXPECT_TRUE(marker == 0xD8 || marker == 0xD9 || marker == 0xDB || marker == 0xC4 || marker == 0xDD ||
                        marker == 0xDA || marker == (progressive ? 0xC2u : 0xC0u))
                << std::hex << marker;
        // The progression written here has ten scans, and every one must be kept.
        EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xDAu), progressive ? 10 : 1);
        // What the decoder makes of it is what it makes of the body.
        EXPECT_TRUE(same_pixels(plain_decode(kept, "mjpeg"), plain_decode(body, "mjpeg")));
        Rgb_Picture picture;
        EXPECT_TRUE(decode_thumbnail(body, ROOM, picture));
    }
}

TEST(Jpeg_Walk, APictureCutShortKeepsWhatCame)
{
    const std::string jpeg = small_jpeg(true);
    struct Case {
        const char* what;
        std::string body;
        std::uint32_t scans;
    };
    // The header counts only scans whose headers arrived whole. Cutting 3 bytes before the end
    // keeps all 10. Cutting 6 bytes into the header at index 9 keeps 9. Cutting just after the
    // marker at index 2 keeps 2.
    const Case cases[] = {
        {"cut in its last scan's data", jpeg.substr(0, jpeg.size() - 3), 10},
        {"cut in its last scan's header", jpeg.substr(0, segment_at(jpeg, 0xDA, 9) + 6), 9},
        {"cut after its second scan's marker", jpeg.substr(0, segment_at(jpeg, 0xDA, 2) + 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture_Header header = read_picture_header(c.body);
        EXPECT_EQ(header.format, Picture_Format::JPEG);
        EXPECT_EQ(header.scans, c.scans);
        Rgb_Picture picture;
        EXPECT_TRUE(decode_thumbnail(c.body, ROOM, picture));
        // The width comes from the frame header, which every cut body still has whole.
        EXPECT_EQ(picture.width, 16);
    }
    // Cut 3 bytes into the first scan's header, no scan has come whole, so the body is not taken
    // as a JPEG.
    EXPECT_EQ(read_picture_header(jpeg.substr(0, segment_at(jpeg, 0xDA) + 3)).format, Picture_Format::UNKNOWN);
}

TEST(Jpeg_Walk, TheDecoderNeverStepsFromScanDataIntoTheNextSegment)
{
    // A scan whose data ends before its blocks do, with a DC table whose
    // every bit is a block: the decoder reads on past the data's end, then
    // steps forward by what it read, past the next marker. Here the next
    // segment's Huffman symbols hold a frame header of 256 × 256 and a
    // scan, which the decoder takes when it lands among them.
    Jpeg_Plan plan;
    // The picture is 64 × 64, so that the fake frame's 256 × 256 shows clearly in the width.
    plan.width = plan.height = 64;
    plan.components = {{2, 2}, {1, 1}, {1, 1}};
    plan.progressive = true;
    plan.scans = libjpeg_progression();
    plan.coefficient = [](int c, int x, int y, int k) { return k == 0 ? 10 * c + 5 * x - 7 * y : k < 6 ? k - 3 : 0; };
    const std::string jpeg = write_jpeg(plan);
    const std::string fake_frame("\xFF\xC2\x00\x11\x08\x01\x00\x01\x00\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 19);
    const std::string fake_scan("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x00\x01", 14);
    const std::string symbols = std::string(8, '\x01') + fake_frame + fake_scan + std::string(3, '\x01');
    std::string lengths(16, '\0');
    // Index 7 counts the codes eight bits long, so each symbol byte is a whole code.
    lengths[7] = static_cast<char>(symbols.size()); // eight bits each
    // The kind byte 0x13 places the table in class 1, slot 3.
    const std::string table = jpeg_segment(0xC4, "\x13" + lengths + symbols);
    // The first DC scan with one byte of data, the table, the other scans.
    const std::string every_bit_a_block = one_bit_codes(0x00, 2, std::string(2, '\0'));
    const std::string short_scan = every_bit_a_block + segment_of(jpeg, 0xDA) + std::string(1, '\0');
    // After the short first scan come the crafted table, then the original scans from index 1 on.
    const std::string body = jpeg.substr(0, segment_at(jpeg, 0xDA)) + short_scan + table +
                             jpeg.substr(segment_at(jpeg, 0xDA, 1));
    // The plain decoder lands in the fake frame and reports 256, which shows this body can mislead
    // a decoder.
    EXPECT_EQ(plain_decode(body, "mjpeg").width, 256);
    Rgb_Picture picture;
    // Given the same body, decode_thumbnail keeps the picture's own 64 × 64 size.
    ASSERT_TRUE(decode_thumbnail(body, ROOM, picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
}
