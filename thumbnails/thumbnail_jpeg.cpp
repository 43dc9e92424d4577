#include "thumbnails/thumbnail_jpeg.h"

#include <array>
#include <cstring>

namespace {

// Markers: the byte after 0xFF.
constexpr unsigned TEM = 0x01;
constexpr unsigned SOF0 = 0xC0;    // baseline
constexpr unsigned SOF1 = 0xC1;    // extended sequential, Huffman-coded
constexpr unsigned SOF2 = 0xC2;    // progressive, Huffman-coded
constexpr unsigned DHT = 0xC4;
constexpr unsigned RST0 = 0xD0;
constexpr unsigned RST7 = 0xD7;
constexpr unsigned SOI = 0xD8;
constexpr unsigned EOI = 0xD9;
constexpr unsigned SOS = 0xDA;
constexpr unsigned DQT = 0xDB;
constexpr unsigned DRI = 0xDD;
constexpr unsigned APP0 = 0xE0;
constexpr unsigned APP15 = 0xEF;
constexpr unsigned COM = 0xFE;

constexpr signed char NOT_CODED = -1;

struct Component {
    unsigned id = 0;
    unsigned horizontal = 0; // sampling factors
    unsigned vertical = 0;
    unsigned quantization = 0; // its table's slot
};

// A component of a scan: which of the frame's, and its Huffman tables.
struct Scan_Component {
    unsigned index = 0;
    unsigned dc_table = 0;
    unsigned ac_table = 0;
};

// The sampling the decoder takes as it is, also at a reduced size: grey,
// or colour at 4:4:4, 4:2:2, 4:4:0, 4:2:0 or 4:1:1 (what encoders write).
// As the decoder does, factors that are all 2 count as 1.
bool sampling_decoded(const Component* components, unsigned count)
{
    bool all_two_across = true, all_two_down = true;
    for (unsigned i = 0; i < count; ++i) {
        all_two_across = all_two_across && components[i].horizontal == 2;
        all_two_down = all_two_down && components[i].vertical == 2;
    }
    auto across = [&](unsigned i) { return all_two_across ? 1 : components[i].horizontal; };
    auto down = [&](unsigned i) { return all_two_down ? 1 : components[i].vertical; };
    if (count == 1)
        return across(0) == down(0);
    for (unsigned i = 1; i < count; ++i)
        if (across(i) != 1 || down(i) != 1)
            return false;
    if (down(0) == 1)
        return across(0) == 1 || across(0) == 2 || across(0) == 4;
    return down(0) == 2 && (across(0) == 1 || across(0) == 2);
}

// One pass over a JPEG's segments from its SOI to its EOI, each checked
// and understood, optionally writing the JPEG again from the picture's own
// segments: what is not written cannot reach the decoder.
class Jpeg_Walk {
public:
    Jpeg_Walk(const Body_Bytes& bytes, std::string* rebuilt) : bytes(bytes), rebuilt(rebuilt) {}

    Picture_Header run();

private:
    bool segment(unsigned marker, size_t start, size_t length);
    bool frame(size_t data, size_t size, bool progressive);
    bool scan(size_t data, size_t size);
    bool scan_coefficients(const std::array<Scan_Component, 4>& in_scan, unsigned count, size_t parameters);
    bool scan_tables_defined(const std::array<Scan_Component, 4>& in_scan, unsigned count, size_t parameters) const;
    bool huffman_tables(size_t data, size_t size);
    bool quantization_tables(size_t data, size_t size);
    size_t entropy_coded_data(size_t pos);
    void write_marker(unsigned marker);
    void write(size_t pos, size_t count);

    const Body_Bytes& bytes;
    std::string* rebuilt;
    Picture_Header header; // JPEG once the frame header is read
    std::array<Component, 3> components{};
    unsigned component_count = 0;
    // Per component and coefficient, the point transform it was last coded
    // at: a coefficient is coded once, then refined a bit at a time.
    std::array<std::array<signed char, 64>, 3> coded{};
    std::uint32_t huffman_table_count = 0;
    std::uint32_t quantization_table_count = 0;
    // The slots defined so far, a bit each: DC and AC Huffman tables,
    // quantization tables.
    unsigned dc_tables = 0;
    unsigned ac_tables = 0;
    unsigned quantization_tables_defined = 0;
    std::uint32_t restart_interval_count = 0;
    bool after_scan_data = false;
};

Picture_Header Jpeg_Walk::run()
{
    write_marker(SOI);
    size_t pos = 2;
    // A body cut short ends the walk: what came before it stands.
    while (bytes.has(pos, 1)) {
        if (bytes.at(pos) != 0xFF)
            return Picture_Header(); // a stray byte between segments
        while (bytes.has(pos + 1, 1) && bytes.at(pos + 1) == 0xFF)
            ++pos; // fill bytes
        if (!bytes.has(pos, 2))
            break;
        const unsigned marker = bytes.at(pos + 1);
        pos += 2;
        if (marker == EOI)
            break;
        if (marker == SOI || (marker >= RST0 && marker <= RST7) || marker == TEM)
            return Picture_Header(); // a second start, or a marker out of place
        if (!bytes.has(pos, 2))
            break;
        const size_t length = bytes.be16(pos);
        if (length < 2)
            return Picture_Header();
        if (!bytes.has(pos, length))
            break;
        if (!segment(marker, pos, length))
            return Picture_Header();
        pos += length;
        if (marker == SOS)
            pos = entropy_coded_data(pos);
    }
    if (header.scans == 0)
        return Picture_Header();
    write_marker(EOI);
    return header;
}

// The segment of `marker` whose length field is at `start`: checked, and
// written again when it makes the picture.
bool Jpeg_Walk::segment(unsigned marker, size_t start, size_t length)
{
    const size_t data = start + 2;
    const size_t size = length - 2;
    const bool has_frame = header.format == Picture_Format::JPEG;
    bool understood = false;
    switch (marker) {
    case SOF0:
    case SOF1:
    case SOF2:
        understood = !has_frame && frame(data, size, marker == SOF2);
        break;
    case DHT:
        understood = huffman_tables(data, size);
        break;
    case DQT:
        understood = quantization_tables(data, size);
        break;
    case DRI:
        understood = size == 2 && ++restart_interval_count <= JPEG_RESTART_INTERVALS_MAX;
        break;
    case SOS:
        understood = has_frame && scan(data, size);
        break;
    default:
        // Metadata (APPn, COM) is left out. Anything else is a second SOI,
        // a frame kind not decoded (lossless, hierarchical, arithmetic
        // coding), or a marker out of place or unknown.
        return (marker >= APP0 && marker <= APP15) || marker == COM;
    }
    if (understood) {
        write_marker(marker);
        write(start, length);
    }
    return understood;
}

bool Jpeg_Walk::frame(size_t data, size_t size, bool progressive)
{
    // Precision, height, width, components; each: id, sampling, table.
    // Samples of 8 bits only: the decoder's reduced-size transforms write
    // 8-bit samples (a 12-bit picture reduced comes out garbled; whole, it
    // costs no more), and no browser shows a 12-bit JPEG. One or three
    // colours: four (CMYK, YCCK) take their meaning from an Adobe marker,
    // which is left out.
    if (size < 6)
        return false;
    const unsigned count = bytes.at(data + 5);
    if ((count != 1 && count != 3) || size != 6 + 3 * size_t{count} || bytes.at(data) != 8)
        return false;
    const std::uint32_t height = bytes.be16(data + 1);
    const std::uint32_t width = bytes.be16(data + 3);
    if (width == 0 || height == 0) // a height to come later (DNL) included
        return false;
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = data + 6 + 3 * size_t{i};
        Component& component = components[i];
        component.id = bytes.at(at);
        component.horizontal = bytes.at(at + 1) >> 4;
        component.vertical = bytes.at(at + 1) & 0x0F;
        // An id of 0xFF would read as a marker in the scan headers.
        component.quantization = bytes.at(at + 2);
        if (component.id == 0xFF || component.horizontal < 1 || component.horizontal > 4 ||
            component.vertical < 1 || component.vertical > 4 || component.quantization > 3)
            return false;
        for (unsigned j = 0; j < i; ++j)
            if (components[j].id == component.id)
                return false;
    }
    if (!sampling_decoded(components.data(), count))
        return false;
    component_count = count;
    for (auto& coefficients : coded)
        coefficients.fill(NOT_CODED);
    header.format = Picture_Format::JPEG;
    header.width = width;
    header.height = height;
    header.pixels = std::uint64_t{width} * height;
    header.progressive = progressive;
    return true;
}

bool Jpeg_Walk::scan(size_t data, size_t size)
{
    // Components, each: id and tables; then the coefficients' range and
    // point transforms.
    if (size < 1)
        return false;
    const unsigned count = bytes.at(data);
    if (count < 1 || count > component_count || size != 4 + 2 * size_t{count})
        return false;
    ++header.scans;
    std::array<Scan_Component, 4> in_scan{};
    for (unsigned i = 0; i < count; ++i) {
        const unsigned id = bytes.at(data + 1 + 2 * i);
        const unsigned tables = bytes.at(data + 2 + 2 * i);
        Scan_Component& component = in_scan[i];
        component.dc_table = tables >> 4;
        component.ac_table = tables & 0x0F;
        if (component.dc_table > 3 || component.ac_table > 3)
            return false;
        while (component.index < component_count && components[component.index].id != id)
            ++component.index;
        if (component.index == component_count)
            return false;
        for (unsigned j = 0; j < i; ++j)
            if (in_scan[j].index == component.index)
                return false;
    }
    const size_t parameters = data + 1 + 2 * size_t{count};
    return scan_tables_defined(in_scan, count, parameters) && scan_coefficients(in_scan, count, parameters);
}

// Every table a scan reads is defined by the picture before it: neither
// the decoder's own defaults nor what an earlier picture defined decide
// how this one is read.
bool Jpeg_Walk::scan_tables_defined(const std::array<Scan_Component, 4>& in_scan, unsigned count,
                                    size_t parameters) const
{
    const bool dc_only = bytes.at(parameters) == 0;
    const bool refinement = (bytes.at(parameters + 2) >> 4) != 0;
    // A progressive DC refinement reads bits, no codes; a progressive scan
    // is of DC or AC coefficients.
    const bool reads_dc = dc_only && (!header.progressive || !refinement);
    const bool reads_ac = !header.progressive || !dc_only;
    for (unsigned i = 0; i < count; ++i) {
        const Scan_Component& component = in_scan[i];
        if (!(quantization_tables_defined & 1u << components[component.index].quantization) ||
            (reads_dc && !(dc_tables & 1u << component.dc_table)) ||
            (reads_ac && !(ac_tables & 1u << component.ac_table)))
            return false;
    }
    return true;
}

// Each coefficient of each component is coded once, then (progressive)
// refined one bit a scan: so every scan adds to the picture, and the
// decoder's passes over it are bounded by the picture, not by the scans a
// body repeats.
bool Jpeg_Walk::scan_coefficients(const std::array<Scan_Component, 4>& in_scan, unsigned count, size_t parameters)
{
    const unsigned first = bytes.at(parameters);
    const unsigned last = bytes.at(parameters + 1);
    const unsigned high = bytes.at(parameters + 2) >> 4;
    const unsigned low = bytes.at(parameters + 2) & 0x0F;
    if (!header.progressive) {
        if (first != 0 || last != 63 || high != 0 || low != 0)
            return false;
        for (unsigned i = 0; i < count; ++i) {
            signed char& once = coded[in_scan[i].index][0];
            if (once != NOT_CODED)
                return false;
            once = 0;
        }
        return true;
    }
    // DC scans may hold several components; an AC scan holds one.
    if (last > 63 || first > last || (first == 0 && last != 0) || (first > 0 && count != 1) ||
        low > JPEG_POINT_TRANSFORM_MAX || (high != 0 && low + 1 != high))
        return false;
    for (unsigned i = 0; i < count; ++i) {
        auto& coefficients = coded[in_scan[i].index];
        for (unsigned k = first; k <= last; ++k) {
            const signed char before = high == 0 ? NOT_CODED : static_cast<signed char>(high);
            if (coefficients[k] != before)
                return false;
            coefficients[k] = static_cast<signed char>(low);
        }
    }
    return true;
}

bool Jpeg_Walk::huffman_tables(size_t data, size_t size)
{
    // Each: class and slot, the count of codes of each length 1 to 16,
    // their symbols.
    const size_t end = data + size;
    if (size == 0)
        return false;
    for (size_t pos = data; pos < end;) {
        if (end - pos < 17 || (bytes.at(pos) >> 4) > 1 || (bytes.at(pos) & 0x0F) > 3)
            return false;
        size_t symbols = 0;
        unsigned long codes = 0; // the codes given so far, at the current length
        for (unsigned length = 1; length <= 16; ++length) {
            const unsigned count = bytes.at(pos + length);
            symbols += count;
            codes += count;
            if (codes > 1ul << length)
                return false; // more codes than that length holds
            codes <<= 1;
        }
        if (symbols == 0 || symbols > 256 || end - pos - 17 < symbols ||
            ++huffman_table_count > JPEG_HUFFMAN_TABLES_MAX)
            return false;
        ((bytes.at(pos) >> 4) == 0 ? dc_tables : ac_tables) |= 1u << (bytes.at(pos) & 0x0F);
        pos += 17 + symbols;
    }
    return true;
}

bool Jpeg_Walk::quantization_tables(size_t data, size_t size)
{
    // Each: precision (8 or 16 bits) and slot, then 64 values, none zero.
    const size_t end = data + size;
    if (size == 0)
        return false;
    for (size_t pos = data; pos < end;) {
        const unsigned wide = bytes.at(pos) >> 4;
        if (wide > 1 || (bytes.at(pos) & 0x0F) > 3 || end - pos - 1 < 64 * (wide + 1))
            return false;
        for (size_t i = 0; i < 64; ++i)
            if ((wide ? bytes.be16(pos + 1 + 2 * i) : bytes.at(pos + 1 + i)) == 0)
                return false;
        if (++quantization_table_count > JPEG_QUANTIZATION_TABLES_MAX)
            return false;
        quantization_tables_defined |= 1u << (bytes.at(pos) & 0x0F);
        pos += 1 + 64 * (wide + 1);
    }
    return true;
}

// The entropy-coded data from `pos` up to the next marker: its bytes,
// stuffed zeros (FF 00) and restart markers, written without fill bytes.
// Returns where the next marker starts (the body's end when it is cut).
size_t Jpeg_Walk::entropy_coded_data(size_t pos)
{
    after_scan_data = true;
    for (;;) {
        const void* found = std::memchr(bytes.from(pos), 0xFF, bytes.size() - pos);
        const size_t mark = found ? static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes.from(0))
                                  : bytes.size();
        write(pos, mark - pos);
        if (mark == bytes.size())
            return mark;
        size_t code = mark + 1;
        while (bytes.has(code, 1) && bytes.at(code) == 0xFF)
            ++code;
        if (!bytes.has(code, 1))
            return bytes.size();
        if (bytes.at(code) != 0x00 && (bytes.at(code) < RST0 || bytes.at(code) > RST7))
            return mark;
        if (rebuilt) {
            *rebuilt += '\xFF';
            *rebuilt += static_cast<char>(bytes.at(code));
        }
        pos = code + 1;
    }
}

// The decoder steps past a scan by the bits it read, which may run on
// past the scan's data: into the fill bytes before the next marker (it
// keeps two of them with the data) and one byte further. Landing past
// that marker, it would look for the next one among the bytes of the
// segment after it, and take what it finds there. Three fill bytes put
// the marker where it lands at the farthest; a fourth spares a byte.
void Jpeg_Walk::write_marker(unsigned marker)
{
    if (!rebuilt)
        return;
    if (after_scan_data)
        *rebuilt += "\xFF\xFF\xFF\xFF";
    after_scan_data = false;
    *rebuilt += '\xFF';
    *rebuilt += static_cast<char>(marker);
}

void Jpeg_Walk::write(size_t pos, size_t count)
{
    if (rebuilt)
        rebuilt->append(reinterpret_cast<const char*>(bytes.from(pos)), count);
}

} // namespace

Picture_Header jpeg_header(const Body_Bytes& bytes)
{
    return Jpeg_Walk(bytes, nullptr).run();
}

bool jpeg_for_decoding(const std::string& body, std::string& kept)
{
    kept.clear();
    kept.reserve(body.size() + 64);
    const Body_Bytes bytes(body);
    if (Jpeg_Walk(bytes, &kept).run().format == Picture_Format::JPEG)
        return true;
    kept.clear();
    return false;
}
