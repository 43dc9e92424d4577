/*
 * Tests the encoding registry. find returns a new encoding the caller owns for each call with an
 * exactly matching name, and get_names appends the registered names in a fixed order. clone and
 * reset both leave an encoding with no half-read character, and character_encoding_registry
 * returns one object for the whole process.
 */
#include "core/encoding/character_encoding_registry.h"
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>

namespace {

// Every registered name in the order get_names gives them; each one also finds an encoding
// carrying that name.
const std::vector<std::string> NAMES = {
    "ASCII", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-5", "ISO-8859-7", "SJIS",
    "EUC-JP", "GBK", "EUC-KR", "Big5", "UTF-8", "UTF-16LE", "UTF-16BE"};

} // namespace

TEST(Encoding_Registry, FindHandsOutNewObjects)
{
    Character_Encoding_Registry registry;
    Encoding_Ptr first(registry.find("UTF-8"));
    Encoding_Ptr second(registry.find("UTF-8"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->get_name(), "UTF-8");
    EXPECT_NE(first.get(), second.get());
    first.reset();
    second.reset();
    // Both earlier objects are gone before this find, so it must not depend on them still
    // existing.
    Encoding_Ptr again(registry.find("UTF-8"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->feed_byte(0x41), 0x41);

    for (const std::string& name : NAMES) {
        Encoding_Ptr encoding(registry.find(name.c_str()));
        ASSERT_TRUE(encoding) << name;
        EXPECT_EQ(encoding->get_name(), name);
    }
}

TEST(Encoding_Registry, FindComparesNamesExactly)
{
    Character_Encoding_Registry registry;
    // Lower case, a missing hyphen, a trailing space, the empty name and the detector's UTF-16 all
    // fail, so names are neither folded nor aliased.
    for (const char* name : {"utf-8", "UTF8", "", "sjis", "UTF-16", "UTF-8 "})
        EXPECT_EQ(registry.find(name), nullptr) << '"' << name << '"';
}

TEST(Encoding_Registry, NamesInRegistrationOrder)
{
    Character_Encoding_Registry registry;
    std::vector<std::string> names;
    registry.get_names(names);
    EXPECT_EQ(names, NAMES);

    // get_names appends rather than clearing, so the entry already present stays first.
    std::vector<std::string> more = {"kept"};
    registry.get_names(more);
    ASSERT_EQ(more.size(), NAMES.size() + 1);
    EXPECT_EQ(more.front(), "kept");
}

TEST(Encoding_Registry, CloneStartsIdle)
{
    const struct {
        const char* name;
        std::vector<int> started; // leaves a character half read
        std::vector<int> stream;
    } cases[] = {
        {"UTF-8", {0xE4, 0xB8}, {0xAD, 0xC3, 0xA9}},
        {"SJIS", {0x82}, {0xB1, 0x82, 0xA0}},
        {"GBK", {0xD6}, {0xD0, 0x80}},
        {"EUC-KR", {0xB0}, {0xA1, 0x41}},
        {"Big5", {0xA4}, {0xA4, 0xA4, 0x40}},
        {"EUC-JP", {0x8F, 0xB0}, {0xA1, 0xA4, 0xA2}},
        {"UTF-16LE", {0x3D, 0xD8, 0x00}, {0xDE, 0x41, 0x00}},
    };
    for (const auto& c : cases) {
        Encoding_Ptr original = find_encoding(c.name);
        feed_each(*original, c.started);
        Encoding_Ptr clone(original->clone());
        Encoding_Ptr fresh = find_encoding(c.name);
        EXPECT_EQ(clone->get_name(), c.name);
        // The clone must read the stream exactly as a fresh encoding does, so the original's
        // half-read bytes are not carried into it.
        EXPECT_EQ(feed_each(*clone, c.stream), feed_each(*fresh, c.stream)) << c.name;

        // And reset forgets the half-read character too.
        original->reset();
        // A new fresh encoding, because the earlier one has already consumed the stream.
        fresh = find_encoding(c.name);
        EXPECT_EQ(feed_each(*original, c.stream), feed_each(*fresh, c.stream)) << c.name;
    }
}

TEST(Encoding_Registry, TheProcessHasOne)
{
    EXPECT_EQ(&character_encoding_registry(), &character_encoding_registry());
    Encoding_Ptr utf8(character_encoding_registry().find("UTF-8"));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->get_name(), "UTF-8");
}
