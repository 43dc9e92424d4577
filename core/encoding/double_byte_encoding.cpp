/*
 * Runs one lead-and-trail state machine for the four double-byte encodings. Each is set up by a
 * layout of lead, trail and punctuation ranges plus the converter's charset. A finished pair is
 * packed as lead << 8 | trail, so 82 A0 gives 0x82A0.
 */
#include "core/encoding/double_byte_encoding.h"

#include "core/encoding/word_chars.h"

Double_Byte_Encoding::Double_Byte_Encoding(const Double_Byte_Layout& layout)
    : Legacy_Encoding(layout.name, layout.charset, 2), layout(layout)
{
}

void Double_Byte_Encoding::reset()
{
    first_byte = 0;
}

Byte_Step Double_Byte_Encoding::take_byte(unsigned char byte)
{
    if (first_byte) {
        const int pair = first_byte << 8 | byte;
        first_byte = 0;
        // A trail of 0x80 or above needs only its range. An ASCII trail also needs the converter
        // to map the pair, so a stray lead before 'A' is dropped and 'A' comes back afresh.
        if (layout.trails.contain(byte) && (byte >= 0x80 || to_unicode(pair) != 0))
            return {pair, true};
        return {take_byte(byte).code, false};
    }
    if (layout.leads.contain(byte)) {
        first_byte = byte;
        return {0, true};
    }
    // A one-byte code: ASCII, or one the converter knows (half-width
    // katakana, the GBK euro).
    return {byte, byte < 0x80 || to_unicode(byte) != 0};
}

int Double_Byte_Encoding::feed_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).code;
}

bool Double_Byte_Encoding::check_byte(int byte)
{
    return take_byte(static_cast<unsigned char>(byte)).accepted;
}

bool Double_Byte_Encoding::is_word_char(unsigned code) const
{
    return is_east_asian_word_char(code, layout.punctuation);
}
