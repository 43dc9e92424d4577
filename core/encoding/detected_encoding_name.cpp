/*
 * Turns the charset detector's name for a text into a registered encoding name. A fixed table is
 * compared ignoring case, and for UTF-16 the text's first bytes are consulted. Any name missing
 * from the table gives UTF-8.
 */
#include "core/encoding/detected_encoding_name.h"

#include "core/text/ascii_case.h"

namespace {

struct Name_Pair {
    const char* detected;
    const char* registered;
};

// Several detected names map to one encoding: WINDOWS-1252 reads as ISO-8859-1, GB18030 as GBK and
// UHC as EUC-KR.
const Name_Pair NAMES[] = {
    {"ASCII", "UTF-8"}, // a text that is ASCII reads the same as UTF-8
    {"UTF-8", "UTF-8"},
    {"UTF-16LE", "UTF-16LE"},
    {"UTF-16BE", "UTF-16BE"},
    {"ISO-8859-1", "ISO-8859-1"},
    {"WINDOWS-1252", "ISO-8859-1"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"ISO-8859-3", "ISO-8859-3"},
    {"ISO-8859-5", "ISO-8859-5"},
    {"ISO-8859-7", "ISO-8859-7"},
    {"SHIFT_JIS", "SJIS"},
    {"EUC-JP", "EUC-JP"},
    {"GB18030", "GBK"},
    {"UHC", "EUC-KR"},
    {"EUC-KR", "EUC-KR"},
    {"BIG5", "Big5"},
};

const char* const FALLBACK = "UTF-8";

} // namespace

const char* detected_encoding_name(const std::string& detected, const unsigned char* start,
                                   size_t length)
{
    // The detector names UTF-16 without its byte order, which only the
    // byte-order mark tells.
    if (ascii_equal_ignoring_case(detected.c_str(), "UTF-16")) {
        // FF FE marks little-endian and FE FF big-endian; with fewer than two bytes, no mark can
        // be present.
        if (length >= 2 && start[0] == 0xFF && start[1] == 0xFE)
            return "UTF-16LE";
        if (length >= 2 && start[0] == 0xFE && start[1] == 0xFF)
            return "UTF-16BE";
        return FALLBACK;
    }
    for (const Name_Pair& pair : NAMES) {
        if (ascii_equal_ignoring_case(detected.c_str(), pair.detected))
            return pair.registered;
    }
    return FALLBACK;
}
