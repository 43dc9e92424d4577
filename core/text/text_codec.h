#pragma once
// Byte strings as printable ASCII and back. The quoted-printable form keeps
// only bytes 0x21 to 0x7E: every other byte, and "=", becomes "=" and two
// upper-case hexadecimal digits, so an encoded text never holds a space, a
// line break or a byte of 0x80 and above.
//
// Every operation writes into the caller's buffer, which must hold
// `capacity` + 1 bytes: the output never passes `capacity` and is always
// followed by a NUL. On return `capacity` holds the number of bytes
// written (without the NUL). A negative capacity or length counts as 0.
// Every operation returns 1 and none allocates.

class Text_Codec {
public:
    // Encodes the longest prefix of `input` whose encoding fits; an escape
    // is never split. NUL bytes in the input are encoded too.
    int encode_quoted_printable(char* output, int& capacity, const char* input, int length) const;

    // Decodes until the NUL, a byte that cannot stand in the encoded form,
    // or a full buffer. An escape cut short is dropped; only upper-case
    // digits are accepted.
    int decode_quoted_printable(char* output, const char* input, int& capacity) const;

    // Groups of three bytes as four characters of the RFC 4648 alphabet,
    // lowest bits first. A final group of one or two bytes is not written,
    // and no padding is added.
    int encode_base64(char* output, int& capacity, const char* input, int length) const;

    // The inverse of encode_base64. Characters outside the alphabet are
    // skipped; characters that do not complete a group of four give nothing.
    int decode_base64(char* output, const char* input, int& capacity) const;
};
