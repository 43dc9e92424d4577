/*
 * Implements Text_Codec's two encodings with bounded writes: each operation treats a negative
 * capacity or length as zero and writes no more bytes than that limit. Each then ends through
 * finish, which puts the NUL just past the output and reports the count back through capacity.
 * Quoted-printable writes an escaped byte as "=" and two upper-case hex digits, and decoding runs
 * a three-state machine over the input. Base64 packs three bytes into a 24-bit value, lowest bits
 * first, six bits per character; decoding rebuilds that value from four characters.
 */
#include "core/text/text_codec.h"

namespace {

const char HEX_DIGITS[] = "0123456789ABCDEF";
const char BASE64_ALPHABET[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes 0x21 to 0x7E are printable ASCII other than space; "=" is left out because it starts an
// escape.
bool stays_plain(unsigned char byte)
{
    return byte >= 0x21 && byte <= 0x7E && byte != '=';
}

// Value of an upper-case hexadecimal digit, or -1.
int upper_hex_value(unsigned char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// Position of `byte` in the base64 alphabet, or -1.
int base64_value(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return byte - 'A';
    if (byte >= 'a' && byte <= 'z')
        return byte - 'a' + 26;
    if (byte >= '0' && byte <= '9')
        return byte - '0' + 52;
    if (byte == '+')
        return 62;
    if (byte == '/')
        return 63;
    return -1;
}

int at_least_zero(int value)
{
    return value < 0 ? 0 : value;
}

// written can equal capacity, so this store uses the extra byte the caller's buffer must have.
int finish(char* output, int written, int& capacity)
{
    output[written] = '\0';
    capacity = written;
    return 1;
}

} // namespace

int Text_Codec::encode_quoted_printable(char* output, int& capacity, const char* input,
                                        int length) const
{
    const int limit = at_least_zero(capacity);
    const int count = at_least_zero(length);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (stays_plain(byte)) {
            if (written + 1 > limit)
                break;
            output[written++] = static_cast<char>(byte);
        } else {
            // Checking for all three bytes keeps an escape whole: with 2 bytes of room left, a
            // byte 0x0A stops the loop instead of writing "=0".
            if (written + 3 > limit)
                break;
            output[written++] = '=';
            output[written++] = HEX_DIGITS[byte >> 4];
            output[written++] = HEX_DIGITS[byte & 0x0F];
        }
    }
    return finish(output, written, capacity);
}

int Text_Codec::decode_quoted_printable(char* output, const char* input, int& capacity) const
{
    // In plain, bytes are copied; after_equals waits for the first hex digit, which is kept in
    // high; after_first_digit waits for the second digit, which completes the byte.
    enum class State { plain, after_equals, after_first_digit };
    const int limit = at_least_zero(capacity);
    int written = 0;
    State state = State::plain;
    int high = 0;
    // The loop has no end-of-input test: the input's NUL ends it, because 0 is neither printable
    // nor a hex digit, whatever the state.
    for (const char* p = input; written < limit; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (state == State::plain) {
            if (byte == '=')
                state = State::after_equals;
            else if (byte >= 0x21 && byte <= 0x7E)
                output[written++] = static_cast<char>(byte);
            else
                break;
        } else {
            const int digit = upper_hex_value(byte);
            // A lower-case or non-hex character after "=" ends decoding, and the escape in
            // progress is dropped.
            if (digit < 0)
                break;
            if (state == State::after_equals) {
                high = digit;
                state = State::after_first_digit;
            } else {
                // Example: "=4" then "1" gives high 4 and digit 1, so the byte written is 0x41.
                output[written++] = static_cast<char>(high << 4 | digit);
                state = State::plain;
            }
        }
    }
    return finish(output, written, capacity);
}

int Text_Codec::encode_base64(char* output, int& capacity, const char* input, int length) const
{
    const int limit = at_least_zero(capacity);
    const int count = at_least_zero(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(input);
    int written = 0;
    // Only whole groups are encoded, and only while four more characters fit; a final 1 or 2 input
    // bytes are never read.
    for (int i = 0; i + 3 <= count && written + 4 <= limit; i += 3) {
        // The first byte goes in the lowest bits: bytes 0x01 0x00 0x00 give v = 1, written as
        // alphabet[1] and then three alphabet[0], that is "BAAA".
        const unsigned long v = bytes[i] | bytes[i + 1] << 8 | static_cast<unsigned long>(bytes[i + 2]) << 16;
        for (int shift = 0; shift < 24; shift += 6)
            output[written++] = BASE64_ALPHABET[(v >> shift) & 0x3F];
    }
    return finish(output, written, capacity);
}

int Text_Codec::decode_base64(char* output, const char* input, int& capacity) const
{
    const int limit = at_least_zero(capacity);
    int written = 0;
    unsigned long v = 0;
    int in_group = 0;
    // Characters outside the alphabet, "=" padding included, are skipped and do not break up the
    // group being built.
    for (const char* p = input; *p && written < limit; ++p) {
        const int value = base64_value(static_cast<unsigned char>(*p));
        if (value < 0)
            continue;
        // The n-th character of a group fills bits 6n to 6n+5, the same order in which the encoder
        // reads them.
        v |= static_cast<unsigned long>(value) << (6 * in_group);
        if (++in_group < 4)
            continue;
        // When the buffer fills in the middle of a group, only that group's first bytes are
        // written. A final group of fewer than four characters never reaches this loop.
        for (int shift = 0; shift < 24 && written < limit; shift += 8)
            output[written++] = static_cast<char>((v >> shift) & 0xFF);
        v = 0;
        in_group = 0;
    }
    return finish(output, written, capacity);
}
