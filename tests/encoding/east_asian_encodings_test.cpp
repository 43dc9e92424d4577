/*
 * Tests the multi-byte legacy encodings one byte at a time. feed_byte returns 0 while a character
 * is still incomplete and the whole code, earlier bytes in the higher bits, once the character
 * ends. The cases fix how a broken sequence recovers: whether the breaking byte comes back alone,
 * starts a new character, or is lost. check_byte cases show which bytes each encoding accepts.
 * Then come the code-to-Unicode mappings both ways, the bytes write_char produces, and which codes
 * count as word characters.
 */
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

TEST(SJIS_Encoding, FeedByte)
{
    // Each case uses a new encoding. After lead 0x82, a newline or 0x41 comes back as itself, but
    // 0xFD gives 0 and is lost, so the 0x41 after it is read on its own.
    expect_feeds("SJIS", {
        {{0x41}, {0x41}},
        {{0x82, 0xA0}, {0, 0x82A0}},
        {{0xB1}, {0xB1}}, // half-width katakana: one byte
        {{0x81, 0x40}, {0, 0x8140}},
        {{0x88, 0x9F, 0x41}, {0, 0x889F, 0x41}},
        // A newline breaks the pair and stays a newline.
        {{0x82, 0x0A, 0x41}, {0, 0x0A, 0x41}},
        {{0x82, 0xFD, 0x41}, {0, 0, 0x41}},
        // A lead that makes no character with an ASCII byte keeps the byte.
        {{0x80, 0x41}, {0, 0x41}},
        {{0xA0, 0x41}, {0, 0x41}},
        {{0xFD, 0x41}, {0, 0x41}},
        {{0xFF, 0x41}, {0, 0x41}},
        {{0x82, 0x41}, {0, 0x41}},
    });
}

TEST(GBK_Encoding, FeedByte)
{
    // Here 0x80 and 0xFF are single-byte characters, not leads. After lead 0xD6, the trail 0xFF
    // comes back as its own code and the next pair is read normally.
    expect_feeds("GBK", {
        {{0x41}, {0x41}},
        {{0x80}, {0x80}}, // the euro sign: one byte
        {{0xFF}, {0xFF}},
        {{0xD6, 0xD0}, {0, 0xD6D0}},
        {{0x81, 0x40}, {0, 0x8140}},
        {{0xD6, 0x0A, 0x41}, {0, 0x0A, 0x41}},
        {{0xD6, 0xFF, 0xD6, 0xD0}, {0, 0xFF, 0, 0xD6D0}},
        {{0xD6, 0x7F}, {0, 0x7F}}, // 0x7F trails no GBK character
    });
}

TEST(EUC_KR_Encoding, FeedByte)
{
    // Whether a lead and a letter form a code depends on the lead: 0x81 0x41 gives 0x8141, while
    // 0xC7 0x41 gives none and returns the letter alone. Digits and 0x5B after a lead always come
    // back alone.
    expect_feeds("EUC-KR", {
        {{0x41}, {0x41}},
        {{0xB0, 0xA1}, {0, 0xB0A1}},
        {{0x81, 0x41}, {0, 0x8141}}, // an extended Hangul syllable
        {{0x80}, {0x80}},
        {{0xFF}, {0xFF}},
        {{0xB0, 0x30}, {0, 0x30}},
        {{0xB0, 0x5B, 0x41}, {0, 0x5B, 0x41}},
        {{0xB0, 0x0A, 0xB0, 0xA1}, {0, 0x0A, 0, 0xB0A1}},
        {{0xC7, 0x41}, {0, 0x41}}, // no character: the letter stays
    });
}

TEST(Big5_Encoding, FeedByte)
{
    // A high byte that makes no character with the lead drops the lead and becomes the new lead
    // itself: 0xA4 0x85 0xA4 gives 0, 0, then 0x85A4.
    expect_feeds("Big5", {
        {{0x41}, {0x41}},
        {{0x80}, {0x80}},
        {{0xFF}, {0xFF}},
        {{0xA4, 0xA4}, {0, 0xA4A4}},
        {{0xA4, 0x40}, {0, 0xA440}},
        {{0xA4, 0x85, 0xA4}, {0, 0, 0x85A4}},
        {{0xA4, 0x30}, {0, 0x30}},
        {{0xA4, 0x0A, 0x41}, {0, 0x0A, 0x41}},
        {{0x81, 0x41}, {0, 0x41}},
        {{0xA0, 0x41}, {0, 0x41}},
    });
}

TEST(EUC_JP_Encoding, FeedByte)
{
    // Codes keep every byte they were read from: 0x8E pairs give 0x8Exx and 0x8F triples give
    // 0x8Fxxxx. In 0x8E 0xE0 0xA1, 0xE0 is no valid second byte, so it starts a new pair that ends
    // as 0xE0A1. Likewise, a lead broken by 0x8E restarts from the 0x8E.
    expect_feeds("EUC-JP", {
        {{0x41}, {0x41}},
        {{0xA4, 0xA2}, {0, 0xA4A2}},
        {{0x8E, 0xB1}, {0, 0x8EB1}},
        {{0x8F, 0xB0, 0xA1}, {0, 0, 0x8FB0A1}},
        {{0x80}, {0x80}},
        {{0xA4, 0x41}, {0, 0x41}},
        {{0x8E, 0xE0, 0xA1}, {0, 0, 0xE0A1}},
        {{0x8F, 0x41}, {0, 0x41}},
        {{0x8F, 0xB0, 0x0A}, {0, 0, 0x0A}},
        {{0xA4, 0x8E, 0xB1}, {0, 0, 0x8EB1}},
    });
}

// check_byte is false for a byte that breaks a sequence, and the next byte is checked afresh, as
// the true after each false shows. A byte feed_byte passes through can still be refused: GBK and
// EUC-KR return 0xFF from feed_byte but check it false, while Big5 accepts 0x80.
TEST(East_Asian_Encodings, CheckByteAcceptsWhatFeedByteReadsAndRecovers)
{
    expect_checks("SJIS", {
        {{0x41, 0x82, 0xA0, 0xB1}, {true, true, true, true}},
        {{0x82, 0x0A, 0x41}, {true, false, true}},
        {{0x82, 0xFD}, {true, false}},
    });
    expect_checks("GBK", {
        {{0xD6, 0xD0, 0x80}, {true, true, true}},
        {{0xFF}, {false}},
        {{0xD6, 0xFF}, {true, false}},
        {{0xD6, 0x30, 0x41}, {true, false, true}},
    });
    expect_checks("EUC-KR", {
        {{0xB0, 0xA1, 0x81, 0x41}, {true, true, true, true}},
        {{0x80}, {false}},
        {{0xFF}, {false}},
        {{0xB0, 0x30, 0x41}, {true, false, true}},
    });
    expect_checks("Big5", {
        {{0xA4, 0xA4, 0x41}, {true, true, true}},
        {{0x80}, {true}},
        {{0xA4, 0x30}, {true, false}},
        {{0xA4, 0x85, 0xA4}, {true, false, true}},
    });
    expect_checks("EUC-JP", {
        {{0x8F, 0xB0, 0xA1, 0xA4, 0xA2, 0x8E, 0xB1}, {true, true, true, true, true, true, true}},
        {{0xA4, 0x41}, {true, false}},
        {{0x8E, 0xE0}, {true, false}},
        {{0xFF}, {false}},
    });
}

TEST(East_Asian_Encodings, KnownMappings)
{
    // to_unicode takes the code in the form feed_byte returns it, including the three-byte
    // 0x8FB0A1 for EUC-JP, and from_unicode returns that same form.
    EXPECT_EQ(find_encoding("SJIS")->to_unicode(0xB1), 0xFF71);
    EXPECT_EQ(find_encoding("SJIS")->to_unicode(0x82A0), 0x3042);
    EXPECT_EQ(find_encoding("SJIS")->from_unicode(0xFF71), 0xB1);
    EXPECT_EQ(find_encoding("EUC-JP")->to_unicode(0x8FB0A1), 0x4E02);
    EXPECT_EQ(find_encoding("EUC-JP")->from_unicode(0x4E02), 0x8FB0A1);
    EXPECT_EQ(find_encoding("EUC-JP")->to_unicode(0x8EB1), 0xFF71);
    EXPECT_EQ(find_encoding("GBK")->from_unicode(0x20AC), 0x80);
    EXPECT_EQ(find_encoding("GBK")->to_unicode(0x80), 0x20AC);
    EXPECT_EQ(find_encoding("GBK")->to_unicode(0xD6D0), 0x4E2D);
    EXPECT_EQ(find_encoding("EUC-KR")->to_unicode(0xB0A1), 0xAC00);
    EXPECT_EQ(find_encoding("EUC-KR")->from_unicode(0xAC00), 0xB0A1);
    EXPECT_EQ(find_encoding("Big5")->to_unicode(0xA4A4), 0x4E2D);
    EXPECT_EQ(find_encoding("Big5")->from_unicode(0x4E2D), 0xA4A4);
    // Not mapped: 0.
    EXPECT_EQ(find_encoding("SJIS")->to_unicode(0x8241), 0);
    // An unmapped code gives a length of 0 from to_utf8, so it writes no bytes.
    EXPECT_EQ(written_bytes(*find_encoding("SJIS"), 0x8241, true), std::vector<int>{});
    EXPECT_EQ(find_encoding("Big5")->to_unicode(0x8141), 0);
    // A character the encoding cannot hold maps back to 0.
    EXPECT_EQ(find_encoding("GBK")->from_unicode(0x0E01), 0); // Thai
}

TEST(East_Asian_Encodings, WriteChar)
{
    const struct {
        const char* name;
        int code;
        std::vector<int> bytes;
    } cases[] = {
        {"SJIS", 0x41, {0x41}},
        {"SJIS", 0xB1, {0xB1}},
        {"SJIS", 0x82A0, {0x82, 0xA0}},
        {"GBK", 0x80, {0x80}}, // one byte, as it is read
        {"GBK", 0xD6D0, {0xD6, 0xD0}},
        {"EUC-KR", 0xB0A1, {0xB0, 0xA1}},
        {"Big5", 0xA4A4, {0xA4, 0xA4}},
        {"EUC-JP", 0x8FB0A1, {0x8F, 0xB0, 0xA1}},
        {"EUC-JP", 0xA4A2, {0xA4, 0xA2}},
        {"EUC-JP", 0x41, {0x41}},
        // Longer than any character of the encoding: nothing.
        {"SJIS", 0x8FB0A1, {}},
        {"EUC-JP", 0x1000000, {}},
    };
    // write_char emits the code's bytes from high to low, as many as the code needs. 0x41 takes
    // one byte, 0x82A0 two and 0x8FB0A1 three. A code wider than any of the encoding's characters
    // writes nothing.
    for (const auto& c : cases) {
        Encoding_Ptr encoding = find_encoding(c.name);
        EXPECT_EQ(written_bytes(*encoding, c.code), c.bytes) << c.name << " " << std::hex << c.code;
    }
}

TEST(East_Asian_Encodings, WordCharacters)
{
    const struct {
        const char* name;
        unsigned code;
        bool word;
    } cases[] = {
        {"SJIS", 'a', true},       {"SJIS", '-', false},      {"SJIS", 0xB1, false},
        {"SJIS", 0x8140, false},   {"SJIS", 0x817F, false},   {"SJIS", 0x82A0, true},
        {"GBK", 0xA1B0, false},    {"GBK", 0xA3A1, false},    {"GBK", 0xD6D0, true},
        {"EUC-KR", 0xA1A1, false}, {"EUC-KR", 0xA2FE, false}, {"EUC-KR", 0xB0A1, true},
        {"Big5", 0xA140, false},   {"Big5", 0xA1AF, false},   {"Big5", 0xA4A4, true},
        {"EUC-JP", 0xA1A2, false}, {"EUC-JP", 0xA2A1, false}, {"EUC-JP", 0xA4A2, true},
        {"EUC-JP", 0x8FB0A1, true}, {"EUC-JP", 0x8E, false},
    };
    // In each two-byte table, the low codes listed are not word characters and the higher ones
    // are. In SJIS the single-byte 0xB1 is not one, and in EUC-JP neither is a bare 0x8E.
    for (const auto& c : cases)
        EXPECT_EQ(find_encoding(c.name)->is_word_char(c.code), c.word)
            << c.name << " " << std::hex << c.code;
}
