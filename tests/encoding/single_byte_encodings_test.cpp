/*
 * Tests ASCII and the ISO-8859 encodings, where each code is a single byte. feed_byte hands bytes
 * back unchanged, except that ASCII gives 0 for high bytes. to_unicode and from_unicode map
 * through each encoding's table, with 0 for no character. check_byte refuses control bytes, and
 * is_word_char decides by code.
 */
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

TEST(ASCII_Encoding, OnlyASCIIGoesThrough)
{
    Encoding_Ptr ascii = find_encoding("ASCII");
    // ASCII gives 0 for 0x80 through 0xFF, but 0x141 comes back as 0x41, so only the low byte of
    // the fed value is read.
    EXPECT_EQ(feed_each(*ascii, {0x41, 0x7F, 0x80, 0xE9, 0xFF, 0x141}),
              (std::vector<int>{0x41, 0x7F, 0, 0, 0, 0x41}));
    EXPECT_EQ(check_each(*ascii, {0x00, 0x7F, 0x80, 0xFF}),
              (std::vector<bool>{true, true, false, false}));
    // 0xE9 has no ASCII form: it must not become "i".
    EXPECT_EQ(written_bytes(*ascii, 0xE9), std::vector<int>{});
    EXPECT_EQ(written_bytes(*ascii, 0x69), std::vector<int>{0x69});
    EXPECT_EQ(ascii->from_unicode(0xE9), 0);
    EXPECT_EQ(ascii->from_unicode(0x69), 0x69);
    EXPECT_EQ(ascii->to_unicode(0xE9), 0);
    // Converted to UTF-8, an unmapped code writes no bytes at all.
    EXPECT_EQ(written_bytes(*ascii, 0xE9, true), std::vector<int>{});
    // The underscore counts as a word character; DEL and codes above 0x7F do not.
    EXPECT_TRUE(ascii->is_word_char('_'));
    EXPECT_FALSE(ascii->is_word_char(0x7F));
    EXPECT_FALSE(ascii->is_word_char(0xE9));
}

TEST(ISO_8859_Encodings, EveryByteIsACharacter)
{
    const struct {
        const char* name;
        int byte;
        int code_point;
    } cases[] = {
        {"ISO-8859-1", 0xE9, 0xE9},   {"ISO-8859-1", 0x85, 0x85},   {"ISO-8859-2", 0xB1, 0x105},
        {"ISO-8859-3", 0xA1, 0x126},  {"ISO-8859-3", 0xA5, 0},      {"ISO-8859-5", 0xB0, 0x410},
        {"ISO-8859-7", 0xE1, 0x3B1},  {"ISO-8859-7", 0xFF, 0},      {"ISO-8859-7", 0x41, 0x41},
    };
    // Every byte comes back from feed_byte unchanged, even one with no character such as 0xA5 in
    // ISO-8859-3. to_unicode gives 0 for such a byte, so the reverse checks run only for mapped
    // bytes.
    for (const auto& c : cases) {
        Encoding_Ptr encoding = find_encoding(c.name);
        EXPECT_EQ(encoding->feed_byte(c.byte), c.byte) << c.name << " " << std::hex << c.byte;
        EXPECT_EQ(encoding->to_unicode(c.byte), c.code_point) << c.name << " " << std::hex << c.byte;
        if (c.code_point) {
            EXPECT_EQ(encoding->from_unicode(c.code_point), c.byte) << c.name;
            EXPECT_EQ(written_bytes(*encoding, c.byte), std::vector<int>{c.byte}) << c.name;
        }
    }
    Encoding_Ptr latin1 = find_encoding("ISO-8859-1");
    // A character ISO-8859-1 cannot hold maps back to 0.
    EXPECT_EQ(latin1->from_unicode(0x20AC), 0);
    // A code above 0xFF is no ISO-8859 code: it is not cut to its low byte.
    EXPECT_EQ(latin1->to_unicode(0x1E9), 0);
    EXPECT_EQ(written_bytes(*latin1, 0x1E9), std::vector<int>{});
    // Written as UTF-8, the code 0xE9 takes the two bytes C3 A9.
    EXPECT_EQ(written_bytes(*latin1, 0xE9, true), (std::vector<int>{0xC3, 0xA9}));
}

TEST(ISO_8859_Encodings, CheckByteRefusesControlBytes)
{
    Encoding_Ptr latin1 = find_encoding("ISO-8859-1");
    // Bytes 0x7F through 0x9F are refused and 0xA0 and up accepted, even though feed_byte returns
    // every one of them unchanged.
    EXPECT_EQ(check_each(*latin1, {0x41, 0x7E, 0x7F, 0x85, 0x9F, 0xA0, 0xE9}),
              (std::vector<bool>{true, true, false, false, false, true, true}));
}

TEST(ISO_8859_Encodings, WordCharacters)
{
    const struct {
        const char* name;
        unsigned code;
        bool word;
    } cases[] = {
        {"ISO-8859-1", 'x', true},   {"ISO-8859-1", 0x7F, false}, {"ISO-8859-1", 0xBF, false},
        {"ISO-8859-1", 0xC0, true},  {"ISO-8859-1", 0xD7, false}, {"ISO-8859-1", 0xE9, true},
        {"ISO-8859-1", 0xF7, false}, {"ISO-8859-1", 0x100, true}, {"ISO-8859-2", 0xA1, true},
        {"ISO-8859-2", 0xA2, false}, {"ISO-8859-2", 0xB8, false}, {"ISO-8859-2", 0xFF, false},
        {"ISO-8859-3", 0xA5, false}, {"ISO-8859-3", 0xA6, true},  {"ISO-8859-3", 0xF0, false},
        {"ISO-8859-5", 0xAD, false}, {"ISO-8859-5", 0xB0, true},  {"ISO-8859-7", 0xB2, false},
        {"ISO-8859-7", 0xE1, true},  {"ISO-8859-7", 0xFF, false},
    };
    // Decided by code within each encoding: in ISO-8859-1, 0xD7 and 0xF7 are not word characters
    // though the codes around them are, and a code above 0xFF such as 0x100 counts as one.
    for (const auto& c : cases)
        EXPECT_EQ(find_encoding(c.name)->is_word_char(c.code), c.word)
            << c.name << " " << std::hex << c.code;
}
