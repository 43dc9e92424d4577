#pragma once
// An FLV file's tags, read, changed and written again: files interleaved
// with slack or stamped with drift and steps, or with a picture's
// composition time far out, as other muxers make them, from a file the
// ffmpeg tool made well; and files joined from several.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class Flv_Tag_Type : std::uint8_t { audio = 8, video = 9, script = 18 };

struct Flv_Tag {
    Flv_Tag_Type type;
    std::int64_t time_ms; // 32 bits in the file
    std::string data;     // after the tag's 11-byte header
};

struct Flv_File {
    std::string header; // from the signature to the first tag's PreviousTagSize
    std::vector<Flv_Tag> tags;
};

// Nullopt when the file cannot be read or is not whole FLV.
std::optional<Flv_File> read_flv(const std::string& path);
// With each PreviousTagSize counted anew; false when it cannot be written.
bool write_flv(const std::string& path, const Flv_File& file);

// A change to the tags, in file order.
using Flv_Rewrite = std::function<void(std::vector<Flv_Tag>&)>;

// Each sound tag moved to where the pictures `ms` later (or earlier, when
// negative) lie in the file; every timestamp as it was.
Flv_Rewrite sound_stored_later(int ms);
// Sound stamped `factor` times its time: a clock that drifts against its
// samples.
Flv_Rewrite sound_stamps_drifting(double factor);
// Every other sound tag, from the second, stamped `ms` later: stamps that
// zigzag.
Flv_Rewrite sound_stamps_zigzag(int ms);
// Each sound tag stamped up to `ms` earlier or later, the same way for the
// same `seed` (never before 0): stamps that jitter.
Flv_Rewrite sound_stamps_jittering(int ms, unsigned seed);
enum class Flv_Streams { sound, pictures, both };
// The tags of `streams` from `at_ms` on stamped `by_ms` later (earlier when
// negative: back to 0 when it is -at_ms, as in two files joined);
// `one_tag`: only the first of each stream.
Flv_Rewrite stamps_stepping(int at_ms, int by_ms, Flv_Streams streams, bool one_tag = false);

// An H.264 picture tag's composition time: how long after its stamp its
// picture is shown, in ms (negative: before). Nullopt for any other tag,
// the H.264 decoder's setup and end of sequence as well.
std::optional<std::int64_t> composition_time_ms(const Flv_Tag& tag);
// The first H.264 inter picture (not a key picture) stamped at or after
// `at_ms`, its composition time moved `by_ms` (within the 24 signed bits
// the tag has); every other tag, and the rest of that one, as it was.
Flv_Rewrite composition_time_moved(int at_ms, int by_ms);

// `from` read, rewritten and written to `to`; false when any step fails.
bool rewrite_flv(const std::string& from, const std::string& to, const Flv_Rewrite& rewrite);

// Files joined one after the other into `to`, as a joining tool copies
// them: the first's header and script tag, then every file's sound and
// picture tags as they are, each file's stamped from its own start. False
// when none is given, any cannot be read or `to` cannot be written.
bool join_flv(const std::vector<std::string>& pieces, const std::string& to);
