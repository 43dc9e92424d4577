/*
 * Checks the UTF-16LE and UTF-16BE encodings through the shared stream helpers: decoding byte by
 * byte, which bytes are accepted, the bytes written for one code point, and decoding a whole
 * converted text. Each feed case pairs its bytes with the value expected after each byte, where 0
 * means no character yet.
 */
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

TEST(UTF16_Encodings, FeedByteAssemblesUnitsAndSurrogatePairs)
{
    // Each byte pair makes one unit, low byte first. The pair 0xD83D, 0xDE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600 at its fourth byte.
    expect_feeds("UTF-16LE", {
        {{0x41, 0x00}, {0, 0x41}},
        {{0x2D, 0x4E, 0xFF, 0xFE}, {0, 0x4E2D, 0, 0xFEFF}},
        {{0x3D, 0xD8, 0x00, 0xDE}, {0, 0, 0, 0x1F600}},
        // A unit that breaks a pair counts afresh.
        {{0x3D, 0xD8, 0x41, 0x00}, {0, 0, 0, 0x41}},
        {{0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}, {0, 0, 0, 0, 0, 0x1F600}},
    });
    expect_feeds("UTF-16BE", {
        {{0x00, 0x41}, {0, 0x41}},
        {{0xD8, 0x3D, 0xDE, 0x00}, {0, 0, 0, 0x1F600}},
        {{0xDB, 0xFF, 0xDF, 0xFF}, {0, 0, 0, 0x10FFFF}},
        // A lone low surrogate gives nothing.
        {{0xDE, 0x00, 0x00, 0x41}, {0, 0, 0, 0x41}},
    });
}

TEST(UTF16_Encodings, CheckByteRefusesBrokenPairs)
{
    Encoding_Ptr le = find_encoding("UTF-16LE");
    EXPECT_EQ(check_each(*le, {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}),
              (std::vector<bool>{true, true, true, true, true, true}));
    // After the high surrogate 0xD83D, the unit 0x0041 is refused at its completing fourth byte,
    // and the next unit is accepted again.
    EXPECT_EQ(check_each(*le, {0x3D, 0xD8, 0x41, 0x00, 0x42, 0x00}),
              (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(check_each(*le, {0x00, 0xDC}), (std::vector<bool>{true, false}));
}

TEST(UTF16_Encodings, WriteChar)
{
    const struct {
        const char* name;
        int code;
        std::vector<int> bytes;
    } cases[] = {
        {"UTF-16LE", 0x41, {0x41, 0x00}},
        {"UTF-16LE", 0x4E2D, {0x2D, 0x4E}},
        {"UTF-16BE", 0x4E2D, {0x4E, 0x2D}},
        {"UTF-16LE", 0x1F600, {0x3D, 0xD8, 0x00, 0xDE}},
        {"UTF-16BE", 0x1F600, {0xD8, 0x3D, 0xDE, 0x00}},
        {"UTF-16BE", 0x10FFFF, {0xDB, 0xFF, 0xDF, 0xFF}},
        {"UTF-16LE", 0xD800, {}},
        {"UTF-16BE", 0xDC00, {}},
        {"UTF-16LE", 0x110000, {}},
    };
    for (const auto& c : cases) {
        Encoding_Ptr encoding = find_encoding(c.name);
        EXPECT_EQ(written_bytes(*encoding, c.code), c.bytes) << c.name << " " << std::hex << c.code;
    }
    // With the third argument true, UTF-16LE writes 0x1F600 as its four UTF-8 bytes instead.
    EXPECT_EQ(written_bytes(*find_encoding("UTF-16LE"), 0x1F600, true),
              (std::vector<int>{0xF0, 0x9F, 0x98, 0x80}));
}

TEST(UTF16_Encodings, TextDecodesToItsCharacters)
{
    // The appended bytes are U+1F600 in UTF-8, so the converted text holds a surrogate pair.
    const std::string text = std::string(JAPANESE_TEXT) + "\xF0\x9F\x98\x80";
    for (const char* name : {"UTF-16LE", "UTF-16BE"}) {
        Encoding_Ptr encoding = find_encoding(name);
        EXPECT_EQ(decode_to_utf8(*encoding, iconv_text(text, name)), text) << name;
    }
}
