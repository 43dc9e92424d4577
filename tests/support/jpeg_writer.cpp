/*
 * Encodes a baseline or progressive JPEG from a plan's quantized coefficients. The encoder first
 * copies every coefficient into one plane per component, padded to whole MCUs. It then writes the
 * start marker, a single quantization table, the frame header, one shared DC and AC Huffman table
 * pair, an optional restart interval and each scan in turn through a Bit_Writer. An end-of-band
 * run, and the refinement bits it holds back, carry from block to block within a scan and must be
 * flushed before any other symbol, any restart marker and the end of the scan.
 */
#include "tests/support/jpeg_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Writes bits most significant first, a zero stuffed after each 0xFF.
class Bit_Writer {
public:
    explicit Bit_Writer(std::string& out) : out(out) {}

    void put(std::uint32_t value, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit) {
            byte = static_cast<unsigned>(byte << 1 | ((value >> bit) & 1));
            if (++filled == 8)
                emit();
        }
    }
    // Pads the last byte with ones.
    void flush()
    {
        while (filled != 0)
            put(1, 1);
    }

private:
    void emit()
    {
        out += static_cast<char>(byte);
        // A decoder would read 0xFF followed by any other byte as a marker; the restart markers
        // that encode_scan appends to the same string bypass this stuffing, as markers must.
        if (byte == 0xFF)
            out += '\0';
        byte = 0;
        filled = 0;
    }

    std::string& out;
    unsigned byte = 0;
    int filled = 0;
};

// The number of bits in the magnitude, which is the Huffman category: 5 and -5 give 3, and 0 gives
// 0.
int category(int value)
{
    int bits = 0;
    for (int magnitude = std::abs(value); magnitude != 0; magnitude >>= 1)
        ++bits;
    return bits;
}

// The low bits that follow a symbol: the value, or its complement when
// negative.
std::uint32_t value_bits(int value, int bits)
{
    // Example: 3 in 2 bits gives 11; -3 becomes -4, which masked to 2 bits is 00, so a leading 0
    // marks a negative value.
    return static_cast<std::uint32_t>(value < 0 ? value - 1 : value) & ((1u << bits) - 1);
}

// The point transform of a DC coefficient: an arithmetic shift.
int dc_shifted(int value, int low)
{
    return value >> low;
}

struct Huffman {
    // Run 0, size 1: the only AC symbol with a one-bit code, code 0.
    static constexpr int SHORT_AC = 0x01;
    std::vector<int> ac_symbols; // the nine-bit ones, in code order

    Huffman()
    {
        for (int symbol = 0; symbol < 256; ++symbol) {
            const int size = symbol & 0x0F;
            const int run = symbol >> 4;
            // Coefficients of 1 to 10 bits after a run, end-of-block runs,
            // and the run of sixteen zeros.
            const bool valid = (size >= 1 && size <= 10) || (size == 0 && run <= 14) || symbol == 0xF0;
            // Sixteen runs times ten sizes, fifteen end-of-band symbols and 0xF0 make 176; without
            // SHORT_AC that leaves 175. AC values after their point transform must fit 10 bits,
            // since larger sizes have no code.
            if (valid && symbol != SHORT_AC)
                ac_symbols.push_back(symbol);
        }
    }
    void dc(Bit_Writer& bits, int category_value) const
    {
        // These are the canonical codes dc_table implies: category 0 is the one-bit 0, and
        // categories 1 to 11 follow as 10000 to 11010.
        if (category_value == 0)
            bits.put(0, 1);
        else
            bits.put(0x10u | static_cast<unsigned>(category_value - 1), 5);
    }
    void ac(Bit_Writer& bits, int symbol) const
    {
        if (symbol == SHORT_AC) {
            bits.put(0, 1);
            return;
        }
        // The symbol's index in ac_symbols is its offset from the first nine-bit code, 0x100, so
        // the codes run up to 0x1AE.
        const auto found = std::find(ac_symbols.begin(), ac_symbols.end(), symbol);
        bits.put(0x100u | static_cast<unsigned>(found - ac_symbols.begin()), 9);
    }
    std::string dc_table() const
    {
        // Table class 0, id 0, then sixteen counts of codes per length, then the symbols in code
        // order.
        std::string data(1, '\x00');
        for (int length = 1; length <= 16; ++length)
            data += static_cast<char>(length == 1 ? 1 : length == 5 ? 11 : 0);
        for (int symbol = 0; symbol <= 11; ++symbol)
            data += static_cast<char>(symbol);
        return data;
    }
    std::string ac_table() const
    {
        // Class 1 (AC), id 0; the one-bit code goes to SHORT_AC, listed first, and the nine-bit
        // codes to the rest.
        std::string data(1, '\x10');
        for (int length = 1; length <= 16; ++length)
            data += static_cast<char>(length == 1 ? 1 : length == 9 ? ac_symbols.size() : 0);
        data += static_cast<char>(SHORT_AC);
        for (int symbol : ac_symbols)
            data += static_cast<char>(symbol);
        return data;
    }
};

const int ZIGZAG_SIZE = 64;

class Jpeg_Encoder {
public:
    // The plan is held by reference and must outlive the encoder.
    explicit Jpeg_Encoder(const Jpeg_Plan& plan) : plan(plan)
    {
        for (const auto& sampling : plan.components) {
            h_max = std::max(h_max, sampling.horizontal);
            v_max = std::max(v_max, sampling.vertical);
        }
        // Example: width 33 with a luma sampling of 2 and a chroma sampling of 1 gives h_max 2 and
        // three MCU columns of 16 pixels.
        mcus_x = (plan.width + 8 * h_max - 1) / (8 * h_max);
        mcus_y = (plan.height + 8 * v_max - 1) / (8 * v_max);
        for (size_t c = 0; c < plan.components.size(); ++c) {
            Plane plane;
            plane.blocks_x = mcus_x * plan.components[c].horizontal;
            plane.blocks_y = mcus_y * plan.components[c].vertical;
            // This is the component's own size, rounded up. In the example above, luma is 33 wide
            // (five block columns scanned out of six stored) and chroma is 17 (three of three).
            const int width = (plan.width * plan.components[c].horizontal + h_max - 1) / h_max;
            const int height = (plan.height * plan.components[c].vertical + v_max - 1) / v_max;
            plane.scan_x = (width + 7) / 8;
            plane.scan_y = (height + 7) / 8;
            // Coefficients are stored per block in zigzag order. `coefficient` is asked for
            // padding blocks too, because interleaved scans code them.
            plane.coefficients.resize(static_cast<size_t>(plane.blocks_x * plane.blocks_y * ZIGZAG_SIZE));
            for (int y = 0; y < plane.blocks_y; ++y)
                for (int x = 0; x < plane.blocks_x; ++x)
                    for (int k = 0; k < ZIGZAG_SIZE; ++k)
                        plane.coefficients[static_cast<size_t>((y * plane.blocks_x + x) * ZIGZAG_SIZE + k)] =
                            plan.coefficient(static_cast<int>(c), x, y, k);
            planes.push_back(std::move(plane));
        }
    }

    std::string encode()
    {
        std::string jpeg("\xFF\xD8", 2);
        // Precision 8 bits, table 0; each component's frame entry below names this table.
        jpeg += jpeg_segment(0xDB, std::string(1, '\0') + std::string(64, static_cast<char>(plan.quantizer)));
        std::string frame;
        frame += '\x08';
        frame += static_cast<char>(plan.height >> 8);
        frame += static_cast<char>(plan.height & 0xFF);
        frame += static_cast<char>(plan.width >> 8);
        frame += static_cast<char>(plan.width & 0xFF);
        frame += static_cast<char>(plan.components.size());
        for (size_t c = 0; c < plan.components.size(); ++c) {
            frame += static_cast<char>(c + 1);
            frame += static_cast<char>(plan.components[c].horizontal << 4 | plan.components[c].vertical);
            frame += '\0';
        }
        // 0xC2 is the progressive frame marker and 0xC0 the baseline one.
        jpeg += jpeg_segment(plan.progressive ? 0xC2 : 0xC0, frame);
        jpeg += jpeg_segment(0xC4, huffman.dc_table() + huffman.ac_table());
        if (plan.restart_interval > 0)
            jpeg += jpeg_segment(0xDD, std::string{static_cast<char>(plan.restart_interval >> 8),
                                                   static_cast<char>(plan.restart_interval & 0xFF)});
        // Without scans, the plan gets one sequential scan of every component in frame order,
        // using the scan defaults: coefficients 0 to 63 and no point transform.
        std::vector<Jpeg_Scan> scans = plan.scans;
        if (scans.empty()) {
            Jpeg_Scan all;
            for (size_t c = 0; c < plan.components.size(); ++c)
                all.components.push_back(static_cast<int>(c));
            scans.push_back(all);
        }
        for (const Jpeg_Scan& scan : scans)
            jpeg += encode_scan(scan);
        return jpeg + "\xFF\xD9";
    }

private:
    struct Plane {
        int blocks_x = 0, blocks_y = 0; // padded to whole MCUs
        int scan_x = 0, scan_y = 0;     // a scan of this component alone
        std::vector<int> coefficients;
        int* block(int x, int y) { return &coefficients[static_cast<size_t>((y * blocks_x + x) * ZIGZAG_SIZE)]; }
    };

    std::string encode_scan(const Jpeg_Scan& scan)
    {
        std::string header;
        header += static_cast<char>(scan.components.size());
        for (int c : scan.components) {
            header += static_cast<char>(c + 1);
            // The DC and AC table selectors are both 0, the only tables written.
            header += '\0';
        }
        header += static_cast<char>(scan.first);
        header += static_cast<char>(scan.last);
        header += static_cast<char>(scan.high << 4 | scan.low);
        // Bit_Writer appends straight after the scan header, so the entropy-coded data, its
        // padding and the restart markers all follow in the same string.
        std::string out = jpeg_segment(0xDA, header);
        Bit_Writer bits(out);
        // DC predictions are kept per component; they start at 0 in each scan and again after each
        // restart marker.
        std::vector<int> predictions(plan.components.size(), 0);
        eob_run = 0;
        pending_corrections.clear();
        int restart = 0;
        int units = 0;
        // A scan of one component codes its blocks one by one over the component's own area; an
        // interleaved scan codes whole MCUs, padding blocks included.
        const int unit_count = scan.components.size() == 1
                                   ? planes[static_cast<size_t>(scan.components[0])].scan_x *
                                         planes[static_cast<size_t>(scan.components[0])].scan_y
                                   : mcus_x * mcus_y;
        // A restart marker between intervals, none after the last.
        auto unit_done = [&] {
            ++units;
            // Example: an interval of 2 with 5 units gives RST0 after the second unit and RST1
            // after the fourth; with 4 units there is only one marker, after the second.
            if (plan.restart_interval == 0 || units % plan.restart_interval != 0 || units == unit_count)
                return;
            // An end-of-band run cannot span a restart, and the byte before the marker is padded
            // with ones.
            flush_eob_run(bits);
            bits.flush();
            out += '\xFF';
            out += static_cast<char>(0xD0 + restart);
            restart = (restart + 1) % 8;
            std::fill(predictions.begin(), predictions.end(), 0);
        };
        if (scan.components.size() == 1) {
            const int c = scan.components[0];
            Plane& plane = planes[static_cast<size_t>(c)];
            for (int y = 0; y < plane.scan_y; ++y)
                for (int x = 0; x < plane.scan_x; ++x) {
                    encode_block(bits, scan, plane.block(x, y), predictions[static_cast<size_t>(c)]);
                    unit_done();
                }
        } else {
            for (int my = 0; my < mcus_y; ++my)
                for (int mx = 0; mx < mcus_x; ++mx) {
                    for (int c : scan.components) {
                        const auto& sampling = plan.components[static_cast<size_t>(c)];
                        Plane& plane = planes[static_cast<size_t>(c)];
                        for (int v = 0; v < sampling.vertical; ++v)
                            for (int h = 0; h < sampling.horizontal; ++h)
                                encode_block(bits, scan,
                                             plane.block(mx * sampling.horizontal + h, my * sampling.vertical + v),
                                             predictions[static_cast<size_t>(c)]);
                    }
                    unit_done();
                }
        }
        flush_eob_run(bits);
        bits.flush();
        return out;
    }

    void encode_block(Bit_Writer& bits, const Jpeg_Scan& scan, const int* block, int& prediction)
    {
        // Ss 0 is a DC scan; in a baseline file the same scan carries the whole block.
        if (scan.first == 0) {
            if (scan.high == 0) {
                // First DC pass: the shifted value is coded as a difference from the previous
                // block of the same component.
                const int value = dc_shifted(block[0], scan.low);
                const int difference = value - prediction;
                prediction = value;
                const int bits_count = category(difference);
                huffman.dc(bits, bits_count);
                if (bits_count)
                    bits.put(value_bits(difference, bits_count), bits_count);
            } else {
                // DC refinement sends bit `low` of the coefficient bare, with no Huffman code.
                bits.put(static_cast<std::uint32_t>(dc_shifted(block[0], scan.low) & 1), 1);
            }
            if (!plan.progressive)
                encode_ac_first(bits, block, 1, 63, 0, false);
            return;
        }
        if (scan.high == 0)
            encode_ac_first(bits, block, scan.first, scan.last, scan.low, plan.progressive);
        else
            encode_ac_refine(bits, block, scan.first, scan.last, scan.low);
    }

    void flush_eob_run(Bit_Writer& bits)
    {
        if (eob_run == 0)
            return;
        // A run of n is coded as the symbol EOBr, where r is one less than n's bit count, followed
        // by n's r low bits. For example, 5 gives r 2, symbol 0x20 and bits 01.
        const int extra = category(eob_run) - 1;
        huffman.ac(bits, extra << 4);
        if (extra)
            bits.put(static_cast<std::uint32_t>(eob_run) & ((1u << extra) - 1), extra);
        eob_run = 0;
        // The refinement bits of the blocks in the run go after the run's symbol, in block order.
        for (int bit : pending_corrections)
            bits.put(static_cast<std::uint32_t>(bit), 1);
        pending_corrections.clear();
    }

    void encode_ac_first(Bit_Writer& bits, const int* block, int first, int last, int low, bool runs)
    {
        int run = 0;
        for (int k = first; k <= last; ++k) {
            // This rounds toward zero, unlike DC's arithmetic shift: -3 at low 1 gives -1 here but
            // -2 as DC.
            const int value = block[k] >= 0 ? block[k] >> low : -((-block[k]) >> low);
            if (value == 0) {
                ++run;
                continue;
            }
            // A pending run of empty bands has to be coded before this block's first symbol.
            flush_eob_run(bits);
            // ZRL symbols only stand before a nonzero value; trailing zeros are left to the
            // end-of-band.
            for (; run > 15; run -= 16)
                huffman.ac(bits, 0xF0);
            const int size = category(value);
            huffman.ac(bits, run << 4 | size);
            bits.put(value_bits(value, size), size);
            run = 0;
        }
        if (run == 0)
            return;
        if (!runs) {
            huffman.ac(bits, 0x00);
            return;
        }
        // 0x7FFF is the longest run that EOB14 can code.
        if (++eob_run == 0x7FFF)
            flush_eob_run(bits);
    }

    // A refinement scan, as libjpeg writes it: coefficients already coded
    // give one correction bit each, new ones a symbol.
    void encode_ac_refine(Bit_Writer& bits, const int* block, int first, int last, int low)
    {
        // After the shift, a value of 1 marks a coefficient that is new in this pass. A value
        // above 1 marks one already coded, whose next bit is sent as a correction.
        int absolute[64];
        int end_of_new = 0;
        // end_of_new ends up as the last new coefficient; past it, zeros and corrections go to the
        // end-of-band.
        for (int k = first; k <= last; ++k) {
            absolute[k] = std::abs(block[k]) >> low;
            if (absolute[k] == 1)
                end_of_new = k;
        }
        int run = 0;
        std::vector<int> corrections;
        for (int k = first; k <= last; ++k) {
            if (absolute[k] == 0) {
                ++run;
                continue;
            }
            // Runs of sixteen zeros get a ZRL only if a new coefficient still follows; the
            // corrections gathered so far go out after it.
            while (run > 15 && k <= end_of_new) {
                flush_eob_run(bits);
                huffman.ac(bits, 0xF0);
                run -= 16;
                for (int bit : corrections)
                    bits.put(static_cast<std::uint32_t>(bit), 1);
                corrections.clear();
            }
            // Coefficients already coded add no symbol and do not count toward the run.
            if (absolute[k] > 1) {
                corrections.push_back(absolute[k] & 1);
                continue;
            }
            flush_eob_run(bits);
            huffman.ac(bits, run << 4 | 1);
            // The sign bit is 1 for positive and 0 for negative; it is followed by the corrections
            // met since the last symbol.
            bits.put(block[k] < 0 ? 0 : 1, 1);
            for (int bit : corrections)
                bits.put(static_cast<std::uint32_t>(bit), 1);
            corrections.clear();
            run = 0;
        }
        // The block's tail joins the end-of-band run, and its corrections wait for the run's
        // symbol.
        if (run > 0 || !corrections.empty()) {
            ++eob_run;
            pending_corrections.insert(pending_corrections.end(), corrections.begin(), corrections.end());
            // Flushing past 900 bits keeps the held-back corrections bounded.
            if (eob_run == 0x7FFF || pending_corrections.size() > 900)
                flush_eob_run(bits);
        }
    }

    const Jpeg_Plan& plan;
    Huffman huffman;
    int h_max = 1, v_max = 1;
    int mcus_x = 0, mcus_y = 0;
    std::vector<Plane> planes;
    int eob_run = 0;
    std::vector<int> pending_corrections;
};

} // namespace

std::string jpeg_segment(unsigned marker, const std::string& data)
{
    // The length counts its own two bytes and the data, but not the marker, so the data must stay
    // under 65534 bytes.
    const size_t length = data.size() + 2;
    std::string segment{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                        static_cast<char>(length & 0xFF)};
    return segment + data;
}

std::string write_jpeg(const Jpeg_Plan& plan)
{
    return Jpeg_Encoder(plan).encode();
}

std::vector<Jpeg_Scan> libjpeg_progression()
{
    // Each entry lists components, Ss, Se, Ah and Al. The DC of all three components goes in two
    // passes. Component 0's AC goes first in two bands at bit 2, then is refined to bit 1 and to
    // bit 0. The AC of components 1 and 2 goes at bit 1, then is refined to bit 0.
    return {
        {{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2},  {{2}, 1, 63, 0, 1}, {{1}, 1, 63, 0, 1},
        {{0}, 6, 63, 0, 2},      {{0}, 1, 63, 2, 1}, {{0, 1, 2}, 0, 0, 1, 0}, {{2}, 1, 63, 1, 0},
        {{1}, 1, 63, 1, 0},      {{0}, 1, 63, 1, 0},
    };
}
