/*
 * Makes sample image bodies for thumbnail tests: a reproducible synthetic picture, FFmpeg
 * encodings of it, and hand-built JPEG, GIF and PNG files at the decoder's limits. encode converts
 * the picture with swscale and runs one FFmpeg encoder, and encoded_sample picks its codec, pixel
 * format and options. JPEGs are described as a Jpeg_Plan of components, scans and a coefficient
 * function handed to write_jpeg. PNGs are spliced from an FFmpeg encoding with png_chunk and
 * Deflate_Bits, and pictures_at_the_bound gathers them all at sizes computed by the bound helpers.
 */
#include "tests/support/thumbnail_samples.h"

#include "tests/support/jpeg_writer.h"
#include "thumbnails/thumbnail_header.h"
#include "thumbnails/thumbnail_jpeg.h"
#include "thumbnails/thumbnail_png.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Multiplies by odd constants, xors and shifts; unsigned arithmetic wraps, so the same inputs give
// the same value on every run.
std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0)
{
    std::uint32_t value = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    value ^= value >> 15;
    value *= 0x2C1B3C6Du;
    return value ^ (value >> 12);
}

// Clamps to the 16-bit range, then truncates: 70000 gives 65535, -3.2 gives 0, and 12.9 gives 12.
std::uint16_t channel(double value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0));
}

struct Codec_Freer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct Frame_Freer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct Packet_Freer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// The test picture converted to `format` and written by the encoder of
// `id`; empty when it cannot be.
std::string encode(AVCodecID id, AVPixelFormat format, int width, int height, int flags, int quality,
                   const char* prediction)
{
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (!encoder)
        return {};
    // The unique_ptr deleters free the context, frame and packet on every early return.
    std::unique_ptr<AVCodecContext, Codec_Freer> codec(avcodec_alloc_context3(encoder));
    std::unique_ptr<AVFrame, Frame_Freer> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, Packet_Freer> packet(av_packet_alloc());
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = format;
    codec->time_base = {1, 25};
    codec->flags |= flags;
    // A nonzero quality fixes the quantiser, held as quality times FF_QP2LAMBDA; the frame is
    // given the same value before it is sent.
    if (quality) {
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * quality;
    }
    // Set before avcodec_open2, so the encoder has it when it opens; for PNG it picks the row
    // filter.
    if (prediction)
        av_opt_set(codec->priv_data, "pred", prediction, 0);
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return {};
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    const std::vector<std::uint16_t> source = test_picture_rgba64(width, height);
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA64, width, height, format, SWS_POINT,
                                        nullptr, nullptr, nullptr);
    if (!scaler)
        return {};
    const std::uint8_t* planes[] = {reinterpret_cast<const std::uint8_t*>(source.data())};
    // Four 16-bit channels make 8 bytes a pixel, so a 100-pixel row is 800 bytes.
    const int strides[] = {width * 8};
    sws_scale(scaler, planes, strides, 0, height, frame->data, frame->linesize);
    sws_freeContext(scaler);
    frame->quality = codec->global_quality;
    frame->pts = 0;
    std::string body;
    // Sending null after the one frame flushes the encoder, so the loop below drains every packet.
    if (avcodec_send_frame(codec.get(), frame.get()) < 0 || avcodec_send_frame(codec.get(), nullptr) < 0)
        return {};
    while (avcodec_receive_packet(codec.get(), packet.get()) >= 0) {
        body.append(reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size));
        av_packet_unref(packet.get());
    }
    return body;
}

// Every component gets the same {1, 1} entry, the equal sampling that makes the plan 4:4:4; its
// scans are left to the caller.
Jpeg_Plan plan_444(int width, int height, int colours)
{
    Jpeg_Plan plan;
    plan.width = width;
    plan.height = height;
    plan.components.assign(static_cast<size_t>(colours), {1, 1});
    plan.progressive = true;
    return plan;
}

void append_be32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// The 13 bytes of data of a square PNG's header.
std::string png_header_data(int side, int depth, int colour_type, bool interlaced)
{
    // Both sides take four bytes, then one byte each goes to depth, colour type, compression,
    // filter and interlace, for 13 bytes in all.
    std::string ihdr;
    append_be32(ihdr, static_cast<std::uint32_t>(side));
    append_be32(ihdr, static_cast<std::uint32_t>(side));
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colour_type);
    ihdr += std::string(2, '\0'); // deflate, adaptive filters
    ihdr += interlaced ? '\1' : '\0';
    return ihdr;
}

// Deflate's bits, first bit lowest.
class Deflate_Bits {
public:
    // Lowest bit first, as deflate stores header fields and extra bits: put(2, 2) writes 0 then 1.
    void put(unsigned value, int count)
    {
        for (int i = 0; i < count; ++i)
            put_bit((value >> i) & 1);
    }
    // A Huffman code, first bit highest.
    void put_code(unsigned code, int length)
    {
        // Highest bit first, as deflate packs Huffman codes: put_code(2, 2) writes 1 then 0.
        for (int i = length - 1; i >= 0; --i)
            put_bit((code >> i) & 1);
    }
    // A block that defines code tables, a literal/length code of the end
    // of block alone, and holds nothing but that end.
    void put_empty_block_with_tables()
    {
        put(0, 1); // not the last block
        put(2, 2); // code tables follow
        put(0, 5); // 257 literal/length codes
        put(0, 5); // 1 distance code
        // Lengths of 1, 2 and 2 fill the code space exactly, so the code-length code is complete.
        put(14, 4); // 18 code length codes, in their order:
        for (unsigned symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1})
            put(symbol == 18 ? 1 : symbol <= 1 ? 2 : 0, 3); // 18: "0", 0: "10", 1: "11"
        // Code 18 repeats zero 11 plus its seven extra bits times: 138 here, the most it can, then
        // 118 more, so all 256 literal lengths are zero.
        put_code(0, 1); // 138 lengths 0
        put(138 - 11, 7);
        put_code(0, 1); // 118 lengths 0: no literals
        put(118 - 11, 7);
        // Code 11 means length 1 and code 10 means length 0, closing the 258 lengths declared: 257
        // literal/length and 1 distance.
        put_code(3, 2); // the end of block: length 1
        put_code(2, 2); // the distance code: none
        put_code(0, 1); // the end of block
    }
    // An empty stored block: the next block starts at a byte.
    void put_empty_stored_block()
    {
        // Three zero bits make a stored block that is not the last; padding reaches the byte
        // boundary, so five bits used gives three bits of padding. LEN 0 and its complement NLEN
        // follow.
        put(0, 3);
        if (used > 0)
            put(0, 8 - used);
        // The explicit length keeps the leading zero bytes, where a C string would end.
        bytes += std::string("\0\0\xFF\xFF", 4);
    }

    std::string bytes;

private:
    void put_bit(unsigned bit)
    {
        if (used == 0)
            bytes += '\0';
        // The bit is ORed in at position used, which wraps from 7 back to 0 and so starts a fresh
        // byte.
        bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | bit << used);
        used = (used + 1) % 8;
    }
    int used = 0; // bits of the last byte
};

void append_le16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

} // namespace

// Red ramps with x and green with y over the full 16-bit range. A ripple of up to ±9000 goes whole
// into blue and a quarter into red and green with opposite signs, and hash noise adds -1000 to
// 1000. At (0, 0) the ripple is 0, so red is just the noise, clamped at 0 when negative.
std::vector<std::uint16_t> test_picture_rgba64(int width, int height)
{
    std::vector<std::uint16_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double detail = 9000 * std::sin(x * 0.37) * std::cos(y * 0.29);
            const double noise = static_cast<double>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 2001) - 1000;
            std::uint16_t* pixel = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // max(1, width - 1) keeps a one-pixel-wide picture from dividing by zero.
            pixel[0] = channel(65535.0 * x / std::max(1, width - 1) + detail / 4 + noise);
            pixel[1] = channel(65535.0 * y / std::max(1, height - 1) - detail / 4 + noise);
            pixel[2] = channel(32768 + detail + noise);
            pixel[3] = 65535;
        }
    return rgba;
}

Mean_Colour cell_mean(const std::uint8_t* rgb, int width, int height, int cells, int column, int row)
{
    Mean_Colour mean;
    // Cell edges come from integer division: width 10 in 3 cells gives columns 0-2, 3-5 and 6-9.
    const int left = width * column / cells, right = width * (column + 1) / cells;
    const int top = height * row / cells, bottom = height * (row + 1) / cells;
    double count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* pixel = rgb + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            mean.red += pixel[0];
            mean.green += pixel[1];
            mean.blue += pixel[2];
            ++count;
        }
    // A cell of no pixels, as when cells exceeds the size, keeps the zero means.
    if (count > 0) {
        mean.red /= count;
        mean.green /= count;
        mean.blue /= count;
    }
    return mean;
}

Mean_Colour test_picture_cell_mean(int width, int height, int cells, int column, int row)
{
    const std::vector<std::uint16_t> rgba = test_picture_rgba64(width, height);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // Keeps the high byte of each channel and drops alpha: 65535 becomes 255 and 511 becomes 1.
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            rgb.push_back(static_cast<std::uint8_t>(rgba[i + c] >> 8));
    return cell_mean(rgb.data(), width, height, cells, column, row);
}

std::string encoded_sample(Sample_Format format, int width, int height)
{
    // PNGs use the paeth filter and JPEGs fixed quantiser 2; Adam7 is asked for through
    // AV_CODEC_FLAG_INTERLACED_DCT, which FFmpeg's PNG encoder reads. A value outside the enum
    // gives an empty body.
    switch (format) {
    case Sample_Format::PNG_RGB:
        return encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24, width, height, 0, 0, "paeth");
    case Sample_Format::PNG_RGBA64:
        return encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA64BE, width, height, 0, 0, "paeth");
    case Sample_Format::PNG_RGBA64_INTERLACED:
        return encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA64BE, width, height, AV_CODEC_FLAG_INTERLACED_DCT, 0,
                      "paeth");
    case Sample_Format::JPEG_BASELINE_420:
        return encode(AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, width, height, 0, 2, nullptr);
    case Sample_Format::JPEG_BASELINE_444:
        return encode(AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ444P, width, height, 0, 2, nullptr);
    case Sample_Format::GIF:
        return encode(AV_CODEC_ID_GIF, AV_PIX_FMT_RGB8, width, height, 0, 0, nullptr);
    case Sample_Format::BMP_RGB:
        return encode(AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24, width, height, 0, 0, nullptr);
    case Sample_Format::BMP_PALETTE:
        return encode(AV_CODEC_ID_BMP, AV_PIX_FMT_RGB8, width, height, 0, 0, nullptr);
    }
    return {};
}

std::string progressive_jpeg_sample(int width, int height, int colours)
{
    Jpeg_Plan plan = plan_444(width, height, colours);
    if (colours == 3) {
        plan.scans = libjpeg_progression();
    } else {
        Jpeg_Scan dc;
        dc.last = 0;
        for (int c = 0; c < colours; ++c)
            dc.components.push_back(c);
        plan.scans.push_back(dc);
        for (int c = 0; c < colours; ++c)
            plan.scans.push_back({{c}, 1, 63, 0, 0});
    }
    // Rounded up to whole 8×8 blocks: width 20 gives 3.
    const int blocks_x = (width + 7) / 8, blocks_y = (height + 7) / 8;
    // DC values make ramps: component 0 runs from -90 at the left towards 90, component 1 does the
    // same top to bottom, and others are a flat 10 per index. AC coefficient k is nonzero when
    // draw % 32 is at least k, in about (32 - k)/32 of blocks, with size 1 to 1 + 24/k: up to 25
    // for k 1 and 2 for k 24. Bit 16 gives the sign.
    plan.coefficient = [=](int c, int x, int y, int k) {
        if (k == 0)
            return c == 0 ? x * 180 / blocks_x - 90 : c == 1 ? y * 180 / blocks_y - 90 : 10 * c;
        // Fewer and smaller the higher the frequency, none past 24.
        const std::uint32_t draw = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                        static_cast<std::uint32_t>(c * 64 + k));
        if (k > 24 || draw % 32 < static_cast<std::uint32_t>(k))
            return 0;
        const int size = 1 + static_cast<int>(draw / 32 % static_cast<std::uint32_t>(1 + 24 / k));
        return (draw & 0x10000) ? size : -size;
    };
    return write_jpeg(plan);
}

std::string costliest_jpeg()
{
    const int side = square_side_within(THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX);
    constexpr int COARSEST = static_cast<int>(JPEG_POINT_TRANSFORM_MAX);
    constexpr int PASSES = COARSEST + 1;
    Jpeg_Plan plan = plan_444(side, side, 3);
    plan.quantizer = 1;
    // The DC scans of all colours, then the AC coefficients of each colour
    // in as many bands as the scan bound leaves, each band's last
    // coefficient set: every refinement passes over the whole band.
    const int bands = static_cast<int>(THUMBNAIL_PROGRESSIVE_SCANS_MAX - PASSES) / (3 * PASSES);
    std::vector<int> band_last(64, 0);
    for (int band = 0; band < bands; ++band)
        band_last[static_cast<size_t>(63 * (band + 1) / bands)] = 1;
    plan.coefficient = [band_last](int, int x, int y, int k) {
        if (k == 0)
            return ((x + y) % 2 ? 1 : -1) * (1 << COARSEST);
        return band_last[static_cast<size_t>(k)] << COARSEST;
    };
    // Each run starts at high 0, low COARSEST and refines a bit a scan: with COARSEST 2, the pairs
    // are 0 and 2, then 2 and 1, then 1 and 0.
    for (int low = COARSEST; low >= 0; --low)
        plan.scans.push_back({{0, 1, 2}, 0, 0, low == COARSEST ? 0 : low + 1, low});
    for (int c = 0; c < 3; ++c)
        for (int band = 0; band < bands; ++band)
            for (int low = COARSEST; low >= 0; --low)
                plan.scans.push_back({{c}, 1 + 63 * band / bands, 63 * (band + 1) / bands,
                                      low == COARSEST ? 0 : low + 1, low});
    return write_jpeg(plan);
}

std::string jpeg_with_huffman_tables(int count, int per_segment)
{
    Jpeg_Plan plan;
    plan.width = plan.height = 64;
    plan.components = {{1, 1}};
    plan.coefficient = [](int, int x, int y, int k) { return k == 0 ? x * 8 + y : 0; };
    const std::string jpeg = write_jpeg(plan);
    // An AC table in slot 3, which the scan does not use: 256 codes, the
    // longest there are (a byte counts at most 255 of one length).
    std::string table = std::string(1, '\x13') + std::string(14, '\0') + "\x01\xFF";
    for (int symbol = 0; symbol < 256; ++symbol)
        table += static_cast<char>(symbol);
    std::string tables;
    // count 5 and per_segment 2 give segments of 2, 2 and 1 tables.
    for (int done = 0; done < count;) {
        std::string segment;
        for (int i = 0; i < per_segment && done < count; ++i, ++done)
            segment += table;
        tables += jpeg_segment(0xC4, segment);
    }
    // Inserted before the start-of-scan marker, so every table is read before the scan.
    const size_t scan = jpeg.find("\xFF\xDA");
    return jpeg.substr(0, scan) + tables + jpeg.substr(scan);
}

std::string gif_of(int width, int height, int frames)
{
    std::string gif = "GIF89a";
    append_le16(gif, static_cast<unsigned>(width));
    append_le16(gif, static_cast<unsigned>(height));
    gif += std::string("\x80\x00\x00", 3); // a two-colour table follows
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    std::string data;
    unsigned long bits = 0;
    int bit_count = 0;
    // Minimum code size 2 makes 4 the clear code and 5 the end code, three bits wide; a clear
    // before every pixel keeps the table from growing, so codes stay three bits. Bits go lowest
    // first, and eight codes fill three bytes.
    auto put_code = [&](unsigned code) { // three bits each
        bits |= static_cast<unsigned long>(code) << bit_count;
        for (bit_count += 3; bit_count >= 8; bit_count -= 8, bits >>= 8)
            data += static_cast<char>(bits & 0xFF);
    };
    // Counted in long, so a large width times height does not overflow int.
    for (long pixel = 0; pixel < static_cast<long>(width) * height; ++pixel) {
        put_code(4); // clear
        put_code(static_cast<unsigned>(pixel % 2));
    }
    put_code(5); // end
    if (bit_count > 0)
        data += static_cast<char>(bits & 0xFF);
    // The descriptor holds left and top 0, the frame's size, and flags 0: no local colour table,
    // no interlace.
    std::string frame = ",";
    append_le16(frame, 0);
    append_le16(frame, 0);
    append_le16(frame, static_cast<unsigned>(width));
    append_le16(frame, static_cast<unsigned>(height));
    frame += '\0';
    frame += '\x02'; // LZW minimum code size
    // Sub-blocks of at most 255 bytes follow their lengths: 600 bytes give 255, 255 and 90, and a
    // zero length ends them.
    for (size_t pos = 0; pos < data.size(); pos += 255) {
        const size_t length = std::min<size_t>(255, data.size() - pos);
        frame += static_cast<char>(length);
        frame += data.substr(pos, length);
    }
    frame += '\0';
    for (int i = 0; i < frames; ++i)
        gif += frame;
    return gif + ';';
}

// Grows side while the next square still fits, capped at THUMBNAIL_SIDE_MAX: 50 pixels give 7,
// since 49 fits and 64 does not. It never returns less than 1.
int square_side_within(std::uint64_t pixels)
{
    int side = 1;
    while (static_cast<std::uint64_t>(side + 1) * static_cast<std::uint64_t>(side + 1) <= pixels &&
           side < static_cast<int>(THUMBNAIL_SIDE_MAX))
        ++side;
    return side;
}

int png_side_within_bound(int depth, int colour_type, bool interlaced)
{
    // Counts down from THUMBNAIL_SIDE_MAX until png_row_bytes, asked about a header of that side,
    // is within THUMBNAIL_PNG_ROW_BYTES_MAX.
    for (int side = static_cast<int>(THUMBNAIL_SIDE_MAX);; --side)
        if (png_row_bytes(Body_Bytes(png_header_data(side, depth, colour_type, interlaced)), 0) <=
            THUMBNAIL_PNG_ROW_BYTES_MAX)
            return side;
}

std::vector<Sample_Picture> pictures_at_the_bound()
{
    const int side = static_cast<int>(THUMBNAIL_SIDE_MAX);
    // PNG colour type 2 is RGB and 6 is RGBA.
    const int png_rgb = png_side_within_bound(8, 2, false);
    const int png_rgba64 = png_side_within_bound(16, 6, false);
    const int png_interlaced = png_side_within_bound(16, 6, true);
    const int progressive = square_side_within(THUMBNAIL_PROGRESSIVE_JPEG_PIXELS_MAX);
    // Less a few hundred for the rows' own blocks.
    const auto png_rgb_empty_blocks =
        static_cast<int>(png_deflate_blocks_max(Body_Bytes(png_header_data(png_rgb, 8, 2, false)), 0) - 256);
    // Only the CMYK progressive JPEG is expected to be refused.
    return {
        {"8-bit PNG", encoded_sample(Sample_Format::PNG_RGB, png_rgb, png_rgb), true},
        {"16-bit RGBA PNG", encoded_sample(Sample_Format::PNG_RGBA64, png_rgba64, png_rgba64), true},
        {"interlaced 16-bit RGBA PNG",
         encoded_sample(Sample_Format::PNG_RGBA64_INTERLACED, png_interlaced, png_interlaced), true},
        {"8-bit PNG of nearly the most deflate blocks", png_of_empty_blocks(png_rgb, png_rgb, png_rgb_empty_blocks),
         true},
        {"baseline JPEG 4:2:0", encoded_sample(Sample_Format::JPEG_BASELINE_420, side, side), true},
        {"baseline JPEG 4:4:4", encoded_sample(Sample_Format::JPEG_BASELINE_444, side, side), true},
        {"progressive JPEG", progressive_jpeg_sample(progressive, progressive, 3), true},
        {"progressive CMYK JPEG", progressive_jpeg_sample(progressive, progressive, 4), false},
        {"costliest JPEG", costliest_jpeg(), true},
        {"JPEG of the most Huffman tables", jpeg_with_huffman_tables(JPEG_HUFFMAN_TABLES_MAX - 2, 200), true},
        {"JPEG of the most Huffman tables, one a segment",
         jpeg_with_huffman_tables(JPEG_HUFFMAN_TABLES_MAX - 2, 1), true},
        {"GIF", encoded_sample(Sample_Format::GIF, side, side), true},
        {"GIF of clear codes", gif_of(side, side), true},
        {"24-bit BMP", encoded_sample(Sample_Format::BMP_RGB, side, side), true},
        {"8-bit BMP", encoded_sample(Sample_Format::BMP_PALETTE, side, side), true},
    };
}

std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    append_be32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    chunk += typed;
    // The checksum covers type and data but not the length, as PNG requires.
    append_be32(chunk, static_cast<std::uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    return chunk;
}

std::string png_of_empty_blocks(int width, int height, int blocks)
{
    const std::string png = encoded_sample(Sample_Format::PNG_RGB, width, height);
    // Its chunks before the image data, the image data as one zlib stream,
    // and the chunks after it.
    std::string before, image_data, after;
    const Body_Bytes bytes(png);
    // Each chunk has 12 bytes of length, type and checksum around its data; the walk stops when a
    // header or its data would run past the end. IDAT data joins into one zlib stream, and other
    // chunks go before or after it by whether an IDAT has come yet.
    for (size_t pos = 8; bytes.has(pos, 12) && bytes.has(pos + 12, bytes.be32(pos)); pos += 12 + bytes.be32(pos)) {
        if (png.compare(pos + 4, 4, "IDAT") == 0)
            image_data += png.substr(pos + 8, bytes.be32(pos));
        else
            (image_data.empty() ? before : after) += png.substr(pos, 12 + bytes.be32(pos));
    }
    Deflate_Bits empty;
    for (int i = 0; i < blocks; ++i)
        empty.put_empty_block_with_tables();
    empty.put_empty_stored_block();
    // The first two bytes are the zlib header, so the empty blocks go between it and FFmpeg's
    // deflate data, and the stored block realigns them to the byte where that data began. The
    // Adler-32 still matches, since the empty blocks add no output.
    return png.substr(0, 8) + before + png_chunk("IDAT", image_data.substr(0, 2) + empty.bytes + image_data.substr(2)) +
           after;
}
