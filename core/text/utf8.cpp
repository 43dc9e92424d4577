/*
 * Checks and measures UTF-8 with a single validator, valid_sequence_length, which every public
 * function uses to walk the text. The public functions cut text to a byte limit on character
 * boundaries, test whether text is valid, and replace bad bytes. Wherever a walk continues past a
 * byte that starts no valid sequence, that byte is stepped over as a one-byte character.
 */
#include "core/text/utf8.h"

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `pos`, or 0 when there is none
// (bad lead, short or bad continuation, overlong form, surrogate, beyond
// U+10FFFF).
size_t valid_sequence_length(const unsigned char* text, size_t length, size_t pos)
{
    unsigned char lead = text[pos];
    if (lead < 0x80)
        return 1;
    size_t count;
    unsigned long value;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 could
    // only start values past U+10FFFF, so both fall to the rejecting branch. Overlong forms after
    // leads 0xE0 and 0xF0 are caught after decoding.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not valid.
    if (pos + count > length)
        return 0;
    for (size_t i = 1; i < count; ++i) {
        if (!is_continuation(text[pos + i]))
            return 0;
        value = (value << 6) | (text[pos + i] & 0x3F);
    }
    // Examples: E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to 0xD800,
    // a surrogate.
    if ((count == 3 && value < 0x800) || (count == 4 && value < 0x10000) ||
        (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return count;
}

const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

size_t utf8_sequence_length(const std::string& text, size_t pos)
{
    size_t count = valid_sequence_length(bytes(text), text.size(), pos);
    return count ? count : 1;
}

size_t utf8_prefix_length(const char* text, size_t length, size_t max_bytes)
{
    // A text that already fits is kept whole without walking it.
    if (length <= max_bytes)
        return length;
    // Walk whole characters (a stray byte counts as one) up to the limit.
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    size_t pos = 0;
    for (;;) {
        size_t count = valid_sequence_length(data, length, pos);
        size_t next = pos + (count ? count : 1);
        // Because length is greater than max_bytes here, this returns before pos reaches length,
        // so every read stays in range. Example: C3 A9 with max_bytes 1 gives count 2, so next is
        // 2, which is over 1, and 0 bytes are kept.
        if (next > max_bytes)
            return pos;
        pos = next;
    }
}

size_t bounded_piece_length(const char* piece, size_t length, size_t used, size_t capacity,
                            bool& was_cut)
{
    if (was_cut)
        return 0;
    if (used >= capacity) {
        was_cut = length > 0; // a dropped piece cuts the text as much as a shortened one
        return 0;
    }
    // used is below capacity at this point, so capacity - used cannot wrap.
    size_t kept = utf8_prefix_length(piece, length, capacity - used);
    was_cut = kept < length;
    return kept;
}

std::string utf8_cut(const std::string& text, size_t max_bytes)
{
    return text.substr(0, utf8_prefix_length(text.data(), text.size(), max_bytes));
}

bool utf8_is_valid(const std::string& text)
{
    for (size_t pos = 0; pos < text.size();) {
        size_t count = valid_sequence_length(bytes(text), text.size(), pos);
        if (!count)
            return false;
        pos += count;
    }
    return true;
}

std::string utf8_sanitize(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t count = valid_sequence_length(bytes(text), text.size(), pos);
        if (count) {
            out.append(text, pos, count);
            pos += count;
        } else {
            out += "\xEF\xBF\xBD";
            // Each bad byte gets its own replacement, and the walk resumes at the next byte, so C3
            // 41 becomes U+FFFD followed by "A".
            ++pos;
        }
    }
    return out;
}
