#pragma once
// One text encoding, converting a character at a time: bytes in, packed
// codes out (`feed_byte`), packed codes to Unicode and back, and a packed
// code written in the encoding's own bytes or in UTF-8.
//
// Packed code: the byte value for a one-byte character, first byte * 256 +
// second byte for a two-byte one, 0x8F * 65536 + second * 256 + third for
// EUC-JP's three-byte characters; the code point itself for UTF-8 and
// UTF-16. Objects hold per-stream state and no lock: each user works on its
// own clone.

#include <string>

// The most bytes any `write_char` or `to_utf8` writes: the size of every
// caller's output buffer.
constexpr int CHARACTER_ENCODING_MAX_BYTES = 4;

class Character_Encoding {
public:
    explicit Character_Encoding(const char* name);
    Character_Encoding(const Character_Encoding&) = delete;
    Character_Encoding& operator=(const Character_Encoding&) = delete;

    const std::string& get_name() const { return name; }

    // A new object of the same encoding in its idle state (the state of
    // this one is not copied). The caller owns it.
    virtual Character_Encoding* clone() const = 0;
    virtual ~Character_Encoding() = default;
    // Forgets a character in progress.
    virtual void reset() = 0;
    // The code point of a packed code; 0 when it is invalid or unmapped.
    virtual int to_unicode(int code) = 0;
    // The packed code of a code point; 0 when the encoding has none.
    virtual int from_unicode(int code_point) = 0;
    // The UTF-8 bytes of `to_unicode(code)` (no terminator) and their
    // number; nothing for an unmapped code, a surrogate or a value above
    // U+10FFFF.
    virtual int to_utf8(int code, char* out);
    // The packed code in the encoding's own bytes (no terminator) and
    // their number; nothing for a code the encoding cannot write.
    virtual int write_char(int code, char* out) = 0;
    // Takes the next byte (its low 8 bits) of a stream: the packed code of
    // the character it completes, else 0. A broken sequence gives nothing
    // and the byte that broke it counts from the idle state.
    virtual int feed_byte(int byte) = 0;
    virtual bool is_word_char(unsigned code) const = 0;
    // Whether the byte is acceptable at this point of a stream; after a
    // byte that is not, the next byte is judged afresh. Shares the state of
    // `feed_byte`: use one of the two on a stream, or reset in between.
    virtual bool check_byte(int byte) = 0;

private:
    const std::string name;
};

// The UTF-8 form of a code point, as `to_utf8` writes it.
int write_utf8(int code_point, char* out);
