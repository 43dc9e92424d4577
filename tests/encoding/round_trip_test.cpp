// Every character a legacy encoding maps, over its lead and trail ranges,
// goes to Unicode and back, and its written bytes read back as it. Some
// codes share a character with another code (CP932 and CP950 have such
// duplicates), so each check starts from the character, not the bytes.

#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

namespace {

struct Byte_Span {
    int first;
    int last;
};

struct Layout {
    const char* name;
    std::vector<Byte_Span> leads;
    std::vector<Byte_Span> trails;
    int fewest_characters; // so that a converter that maps nothing fails
};

// Checks the character of `code`, if it has one; true when it does.
bool check_character(Character_Encoding& encoding, int code)
{
    const int character = encoding.to_unicode(code);
    if (character == 0)
        return false;
    const int back = encoding.from_unicode(character);
    EXPECT_EQ(encoding.to_unicode(back), character)
        << encoding.get_name() << " " << std::hex << code << " -> U+" << character;

    Encoding_Ptr reader(encoding.clone());
    const std::vector<int> bytes = written_bytes(encoding, back);
    EXPECT_FALSE(bytes.empty()) << encoding.get_name() << " " << std::hex << back;
    std::vector<int> results = feed_each(*reader, bytes);
    for (size_t i = 0; i + 1 < results.size(); ++i)
        EXPECT_EQ(results[i], 0) << encoding.get_name() << " " << std::hex << back;
    if (!results.empty()) {
        EXPECT_EQ(reader->to_unicode(results.back()), character)
            << encoding.get_name() << " " << std::hex << back;
    }
    return true;
}

void check_layout(const Layout& layout)
{
    Encoding_Ptr encoding = find_encoding(layout.name);
    ASSERT_TRUE(encoding);
    int characters = 0;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        characters += check_character(*encoding, byte);
    for (const Byte_Span& leads : layout.leads) {
        for (int lead = leads.first; lead <= leads.last; ++lead) {
            for (const Byte_Span& trails : layout.trails) {
                for (int trail = trails.first; trail <= trails.last; ++trail)
                    characters += check_character(*encoding, lead << 8 | trail);
            }
        }
    }
    EXPECT_GE(characters, layout.fewest_characters) << layout.name;
}

} // namespace

TEST(Round_Trip, SJIS)
{
    check_layout({"SJIS", {{0x80, 0xA0}, {0xE0, 0xFF}}, {{0x40, 0xFC}}, 7000});
}

TEST(Round_Trip, GBK)
{
    check_layout({"GBK", {{0x81, 0xFE}}, {{0x40, 0xFE}}, 21000});
}

TEST(Round_Trip, EUC_KR)
{
    check_layout({"EUC-KR", {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, 17000});
}

TEST(Round_Trip, Big5)
{
    check_layout({"Big5", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}, 13000});
}

TEST(Round_Trip, EUC_JP)
{
    // Two-byte JIS X 0208 characters and half-width katakana.
    check_layout({"EUC-JP", {{0xA1, 0xFE}, {0x8E, 0x8E}}, {{0xA1, 0xFE}}, 6900});
    // Three-byte JIS X 0212 characters.
    Encoding_Ptr encoding = find_encoding("EUC-JP");
    int characters = 0;
    for (int second = 0xA1; second <= 0xFE; ++second) {
        for (int third = 0xA1; third <= 0xFE; ++third)
            characters += check_character(*encoding, 0x8F << 16 | second << 8 | third);
    }
    EXPECT_GE(characters, 5800);
}

TEST(Round_Trip, ISO_8859)
{
    for (const char* name : {"ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-5", "ISO-8859-7"})
        check_layout({name, {}, {}, 90});
}
