/*
 * Checks the UTF-8 encoding: byte-by-byte decoding of well-formed and ill-formed sequences, which
 * bytes are accepted, the bytes written for each code point, and which characters count as word
 * characters. Feed cases give the value after each byte, 0 while a character is incomplete or
 * refused.
 */
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

TEST(UTF8_Encoding, FeedByteAssemblesWellFormedSequences)
{
    // Each continuation byte adds six bits, so 0xE4 0xB8 0xAD gives (0x4 << 12) | (0x38 << 6) |
    // 0x2D = 0x4E2D. The cases at 0x800, 0xD7FF, 0x10000 and 0x10FFFF sit at the edges of the
    // refused overlong, surrogate and above-U+10FFFF ranges.
    expect_feeds("UTF-8", {
        {{0x41}, {0x41}},
        {{0xC3, 0xA9}, {0, 0xE9}},
        {{0xE4, 0xB8, 0xAD}, {0, 0, 0x4E2D}},
        {{0xF0, 0x9F, 0x98, 0x80}, {0, 0, 0, 0x1F600}},
        {{0xE0, 0xA0, 0x80}, {0, 0, 0x800}},
        {{0xED, 0x9F, 0xBF}, {0, 0, 0xD7FF}},
        {{0xF0, 0x90, 0x80, 0x80}, {0, 0, 0, 0x10000}},
        {{0xF4, 0x8F, 0xBF, 0xBF}, {0, 0, 0, 0x10FFFF}},
        {{0x141}, {0x41}}, // only the low 8 bits count
        // A stray continuation byte gives nothing and leaves the state idle.
        {{0x80, 0x41}, {0, 0x41}},
        // The byte that breaks a sequence counts afresh.
        {{0xC3, 0x41}, {0, 0x41}},
        {{0xE4, 0xB8, 0x41}, {0, 0, 0x41}},
        {{0xF0, 0x9F, 0x98, 0x0A}, {0, 0, 0, 0x0A}},
        {{0xE4, 0xE4, 0xB8, 0xAD}, {0, 0, 0, 0x4E2D}},
        {{0xC3, 0xC3, 0xA9}, {0, 0, 0xE9}},
        // Overlong forms, surrogates and values above U+10FFFF give nothing,
        // refused at the byte that makes them so.
        {{0xC0, 0x80}, {0, 0}},
        {{0xC1, 0xBF, 0x41}, {0, 0, 0x41}},
        {{0xE0, 0x9F, 0xBF}, {0, 0, 0}},
        {{0xE0, 0x80, 0x41}, {0, 0, 0x41}},
        {{0xED, 0xA0, 0x80}, {0, 0, 0}},
        {{0xED, 0xBF, 0xBF, 0x41}, {0, 0, 0, 0x41}},
        {{0xF0, 0x8F, 0xBF, 0xBF}, {0, 0, 0, 0}},
        {{0xF4, 0x90, 0x80, 0x80}, {0, 0, 0, 0}},
        {{0xF5, 0x80, 0x80, 0x80}, {0, 0, 0, 0}},
        {{0xF8, 0xFE, 0xFF, 0x41}, {0, 0, 0, 0x41}},
    });
}

TEST(UTF8_Encoding, CheckByteTellsAcceptableBytesAndRecovers)
{
    // A refused byte can still start a sequence. In 0xE4 0xB8 0xE4 0xB8 0xAD, the second 0xE4 is
    // refused, yet its two followers are accepted. In the last case, 0xC0, 0xF5 and 0xFF are each
    // refused alone.
    expect_checks("UTF-8", {
        {{0x41, 0xC3, 0xA9}, {true, true, true}},
        {{0x80, 0x41}, {false, true}},
        {{0xC3, 0x41, 0x41}, {true, false, true}},
        {{0xE4, 0xB8, 0xAD}, {true, true, true}},
        {{0xE4, 0xB8, 0xE4, 0xB8, 0xAD}, {true, true, false, true, true}},
        {{0xE0, 0x80, 0x41}, {true, false, true}},
        {{0xED, 0xA0}, {true, false}},
        {{0xF4, 0x90}, {true, false}},
        {{0xF0, 0x9F, 0x98, 0x80}, {true, true, true, true}},
        {{0xC0, 0xF5, 0xFF, 0x41}, {false, false, false, true}},
    });
}

TEST(UTF8_Encoding, WritesCodePointsAsUTF8)
{
    const struct {
        int code;
        std::vector<int> bytes;
    } cases[] = {
        {0x00, {0x00}},
        {0x41, {0x41}},
        {0x7F, {0x7F}},
        {0x80, {0xC2, 0x80}},
        {0x7FF, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}},
        {0x4E2D, {0xE4, 0xB8, 0xAD}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
        {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
        // No UTF-8 form: nothing is written.
        {0xD800, {}},
        {0xDFFF, {}},
        {0x110000, {}},
        {0x200000, {}},
        {-1, {}},
    };
    Encoding_Ptr utf8 = find_encoding("UTF-8");
    for (const auto& c : cases) {
        // For UTF-8, both values of the third argument must give the same bytes.
        EXPECT_EQ(written_bytes(*utf8, c.code, true), c.bytes) << std::hex << c.code;
        EXPECT_EQ(written_bytes(*utf8, c.code), c.bytes) << std::hex << c.code;
    }
    // For UTF-8, both mappings leave 0x1F600 unchanged.
    EXPECT_EQ(utf8->to_unicode(0x1F600), 0x1F600);
    EXPECT_EQ(utf8->from_unicode(0x1F600), 0x1F600);
}

TEST(UTF8_Encoding, WordCharactersFollowTheUnicodeRule)
{
    const struct {
        unsigned code;
        bool word;
    } cases[] = {
        {'A', true},    {'z', true},     {'7', true},     {0x5F, true},    {0x2D, false},
        {0x20, false},  {0x7E, false},   {0x7F, true},    {0xE9, true},    {0x1FFF, true},
        {0x2000, false}, {0x2014, false}, {0x26FF, false}, {0x2700, true},  {0x3001, false},
        {0x301F, false}, {0x3020, true},  {0x4E2D, true},  {0x1F600, true},
    };
    // The cases sit on both sides of each boundary. ASCII letters, digits, 0x5F and 0x7F count as
    // word characters, while space and other ASCII punctuation do not. The ranges 0x2000 to 0x26FF
    // and 0x3001 to 0x301F do not count, while 0x1FFF, 0x2700 and 0x3020 just outside them do.
    Encoding_Ptr utf8 = find_encoding("UTF-8");
    for (const auto& c : cases)
        EXPECT_EQ(utf8->is_word_char(c.code), c.word) << std::hex << c.code;
}
