/*
 * Reads an FLV file into its header bytes and a list of tags, lets a rewrite change the tags, and
 * writes them back with each tag's header and trailing size recomputed. The header is kept
 * verbatim with the first previous-tag-size field, so write_flv copies it unchanged and appends
 * tags. The Flv_Rewrite makers return functions that shift, scale or reorder audio stamps, step
 * stamps from a point, or edit one H.264 composition time.
 */
#include "tests/support/flv_tags.h"

#include "tests/support/temp_dir.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <utility>

namespace {

// Type, 3-byte size, 3-byte time, 1 extended time byte, 3-byte stream id.
constexpr std::size_t tag_header_bytes = 11;
constexpr std::size_t previous_size_bytes = 4;

std::uint32_t big_endian(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void put_big_endian(std::string& bytes, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

bool known_type(std::uint8_t type)
{
    // The FLV audio, video and script data tag types; read_flv rejects any other.
    return type == 8 || type == 9 || type == 18;
}

// A video tag's data: the frame type (high nibble) and codec (low), then
// for H.264 the packet type and the composition time.
constexpr int h264_codec = 7;
constexpr int inter_frame = 2;
constexpr int disposable_inter_frame = 3;
constexpr int nal_units = 1;
constexpr std::int64_t composition_time_max = (1 << 23) - 1;

bool h264_picture(const Flv_Tag& tag)
{
    // Five bytes: flags, packet type and the three composition-time bytes read later.
    return tag.type == Flv_Tag_Type::video && tag.data.size() >= 5
        && (static_cast<std::uint8_t>(tag.data[0]) & 0x0f) == h264_codec
        && static_cast<std::uint8_t>(tag.data[1]) == nal_units;
}

bool inter_picture(const Flv_Tag& tag)
{
    const int frame_type = static_cast<std::uint8_t>(tag.data[0]) >> 4;
    return frame_type == inter_frame || frame_type == disposable_inter_frame;
}

} // namespace

std::optional<Flv_File> read_flv(const std::string& path)
{
    const std::string bytes = read_file(path);
    if (bytes.size() < 9 || bytes.compare(0, 3, "FLV") != 0)
        return std::nullopt;
    // The data offset counts the header itself, so at least 9; the first four-byte
    // previous-tag-size field follows it.
    const std::size_t data_offset = big_endian(bytes, 5, 4);
    if (data_offset < 9 || data_offset + previous_size_bytes > bytes.size())
        return std::nullopt;
    Flv_File file;
    file.header = bytes.substr(0, data_offset + previous_size_bytes);
    std::size_t at = file.header.size();
    while (at < bytes.size()) {
        // A truncated tag makes the whole read fail rather than dropping the tail.
        if (bytes.size() - at < tag_header_bytes)
            return std::nullopt;
        const auto type = static_cast<std::uint8_t>(bytes[at]);
        const std::size_t size = big_endian(bytes, at + 1, 3);
        // The extra byte is the high one: time bytes 00 00 01 with extension 01 give 16777217 ms.
        const std::uint32_t time = big_endian(bytes, at + 4, 3) | big_endian(bytes, at + 7, 1) << 24;
        if (!known_type(type) || bytes.size() - at < tag_header_bytes + size + previous_size_bytes)
            return std::nullopt;
        file.tags.push_back({static_cast<Flv_Tag_Type>(type), time, bytes.substr(at + tag_header_bytes, size)});
        at += tag_header_bytes + size + previous_size_bytes;
    }
    return file;
}

bool write_flv(const std::string& path, const Flv_File& file)
{
    std::string bytes = file.header;
    for (const Flv_Tag& tag : file.tags) {
        // Times outside 32 bits or data of 16 MiB or more do not fit the header fields; nothing is
        // written then.
        if (tag.time_ms < 0 || tag.time_ms > UINT32_MAX || tag.data.size() >= 1u << 24)
            return false;
        const auto time = static_cast<std::uint32_t>(tag.time_ms);
        bytes.push_back(static_cast<char>(tag.type));
        put_big_endian(bytes, static_cast<std::uint32_t>(tag.data.size()), 3);
        put_big_endian(bytes, time & 0xffffff, 3);
        put_big_endian(bytes, time >> 24, 1);
        put_big_endian(bytes, 0, 3); // stream id
        bytes += tag.data;
        // Header plus data, so a 100-byte tag writes 111.
        put_big_endian(bytes, static_cast<std::uint32_t>(tag_header_bytes + tag.data.size()), 4);
    }
    return write_file(path, bytes);
}

Flv_Rewrite sound_stored_later(int ms)
{
    return [ms](std::vector<Flv_Tag>& tags) {
        // The script tag (the file's metadata) stays first.
        const auto place = [ms](const Flv_Tag& tag) {
            if (tag.type == Flv_Tag_Type::script)
                return std::int64_t{INT64_MIN};
            // Audio sorts as if `ms` later: with 300, sound stamped 100 goes after a picture at
            // 350.
            return tag.time_ms + (tag.type == Flv_Tag_Type::audio ? ms : 0);
        };
        // A stable sort keeps equal places in their stored order.
        std::stable_sort(tags.begin(), tags.end(),
                         [&](const Flv_Tag& a, const Flv_Tag& b) { return place(a) < place(b); });
    };
}

Flv_Rewrite sound_stamps_drifting(double factor)
{
    return [factor](std::vector<Flv_Tag>& tags) {
        // Scales from zero: with factor 1.01, a stamp of 10000 becomes 10100.
        for (Flv_Tag& tag : tags)
            if (tag.type == Flv_Tag_Type::audio)
                tag.time_ms = std::llround(static_cast<double>(tag.time_ms) * factor);
    };
}

Flv_Rewrite sound_stamps_zigzag(int ms)
{
    return [ms](std::vector<Flv_Tag>& tags) {
        bool late = false;
        for (Flv_Tag& tag : tags) {
            if (tag.type != Flv_Tag_Type::audio)
                continue;
            // Every second audio tag, starting with the second, moves `ms` later.
            if (late)
                tag.time_ms += ms;
            late = !late;
        }
    };
}

Flv_Rewrite sound_stamps_jittering(int ms, unsigned seed)
{
    return [ms, seed](std::vector<Flv_Tag>& tags) {
        // Its numbers are the standard's, the same on every library.
        std::minstd_rand numbers(seed);
        const auto span = static_cast<std::uint32_t>(2 * ms + 1);
        for (Flv_Tag& tag : tags) {
            if (tag.type != Flv_Tag_Type::audio)
                continue;
            // A draw modulo 2ms+1, less ms, lands in -ms to +ms: with ms 20, a draw of 45 gives 45
            // % 41 - 20 = -16.
            const int by = static_cast<int>(numbers() % span) - ms;
            tag.time_ms = std::max<std::int64_t>(tag.time_ms + by, 0);
        }
    };
}

Flv_Rewrite stamps_stepping(int at_ms, int by_ms, Flv_Streams streams, bool one_tag)
{
    return [=](std::vector<Flv_Tag>& tags) {
        bool sound_moved = false;
        bool pictures_moved = false;
        for (Flv_Tag& tag : tags) {
            const bool sound = tag.type == Flv_Tag_Type::audio;
            const bool pictures = tag.type == Flv_Tag_Type::video;
            // Only audio or video tags at or after at_ms, in the chosen streams, move.
            if (tag.time_ms < at_ms || !(sound || pictures)
                || (sound && streams == Flv_Streams::pictures) || (pictures && streams == Flv_Streams::sound))
                continue;
            bool& moved = sound ? sound_moved : pictures_moved;
            // With one_tag only the first such tag of each stream moves, a single out-of-place
            // stamp instead of a lasting shift.
            if (one_tag && moved)
                continue;
            tag.time_ms += by_ms;
            moved = true;
        }
    };
}

std::optional<std::int64_t> composition_time_ms(const Flv_Tag& tag)
{
    if (!h264_picture(tag))
        return std::nullopt;
    const std::uint32_t bits = big_endian(tag.data, 2, 3);
    // Signed 24 bits.
    return static_cast<std::int64_t>(bits) - (bits & 0x800000 ? std::int64_t{1} << 24 : 0);
}

Flv_Rewrite composition_time_moved(int at_ms, int by_ms)
{
    return [=](std::vector<Flv_Tag>& tags) {
        for (Flv_Tag& tag : tags) {
            if (tag.time_ms < at_ms || !h264_picture(tag) || !inter_picture(tag))
                continue;
            // Clamped to the signed 24-bit range so the sum still fits the three bytes.
            const std::int64_t moved = std::clamp(*composition_time_ms(tag) + by_ms, -composition_time_max - 1,
                                                  composition_time_max);
            std::string bits;
            put_big_endian(bits, static_cast<std::uint32_t>(moved) & 0xffffff, 3);
            tag.data.replace(2, 3, bits);
            // Only the first inter picture at or after at_ms changes.
            return;
        }
    };
}

bool rewrite_flv(const std::string& from, const std::string& to, const Flv_Rewrite& rewrite)
{
    std::optional<Flv_File> file = read_flv(from);
    if (!file)
        return false;
    rewrite(file->tags);
    return write_flv(to, *file);
}

bool join_flv(const std::vector<std::string>& pieces, const std::string& to)
{
    std::optional<Flv_File> joined;
    for (const std::string& path : pieces) {
        std::optional<Flv_File> piece = read_flv(path);
        if (!piece)
            return false;
        if (!joined) {
            // The first piece gives the header and its script tag; later pieces add their other
            // tags with their stamps as they are.
            joined = std::move(piece);
            continue;
        }
        for (Flv_Tag& tag : piece->tags)
            if (tag.type != Flv_Tag_Type::script)
                joined->tags.push_back(std::move(tag));
    }
    // False when `pieces` is empty.
    return joined && write_flv(to, *joined);
}
