/*
 * Tests the typed accessors of a configuration section and the value lists of
 * IDE_Config_Variables. Each variable holds an ordered list of text values, and reading past the
 * end grows that list with empty texts. Typed getters and setters convert to and from text. The
 * variables' erase and clear return whether anything changed, while the section's forms return
 * true regardless. Writing emits variables in byte order of their names, one value element per
 * entry, with the same escaping as the saved file.
 */
#include "core/config/ide_config_section.h"
#include "core/config/ide_config_variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

TEST(ConfigVariablesTest, ReadingPastTheEndGrowsTheListWithEmptyTexts)
{
    IDE_Config_Section section;
    // Reading index 0 of an unset variable returns 0 and leaves it with one empty value; reading
    // index 2 leaves three values.
    EXPECT_EQ(section.get_int("size", 0), 0);
    EXPECT_EQ(section.count("size"), 1);
    EXPECT_EQ(section.get_value("list", 2), "");
    EXPECT_EQ(section.count("list"), 3);

    // Setting index 3, one past the end, appends; setting index 0 overwrites.
    section.set_value("list", "appended", 3);
    section.set_value("list", std::string("first"), 0);
    EXPECT_EQ(section.count("list"), 4);
    EXPECT_EQ(section.get_value("list", 0), "first");
    EXPECT_EQ(section.get_value("list", 3), "appended");
}

TEST(ConfigVariablesTest, NegativePositionsTouchNothing)
{
    IDE_Config_Section section;
    section.set_value("name", "kept", 0);
    // A negative index neither sets nor inserts, and reading it returns an empty text without
    // growing the list.
    section.set_value("name", "lost", -1);
    section.insert_value("name", "lost", -1);
    EXPECT_EQ(section.get_value("name", -1), "");
    EXPECT_EQ(section.count("name"), 1);
    EXPECT_EQ(section.get_value("name", 0), "kept");

    IDE_Config_Variables variables;
    variables.set_value("name", "kept", 0);
    EXPECT_FALSE(variables.erase_value("name", -1));
    EXPECT_EQ(variables.count("name"), 1);
}

TEST(ConfigVariablesTest, IntegersReadAsAtoiWithoutOverflow)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Text is parsed like atoi: leading blanks are skipped, digits are read up to the first
    // non-digit, and no digits gives 0. Out-of-range values clamp to INT_MAX or INT_MIN instead of
    // overflowing.
    const std::vector<Case> cases = {
        {"42", 42},
        {"-7", -7},
        {"  12abc", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    IDE_Config_Section section;
    for (const Case& c : cases) {
        section.set_value("number", c.text, 0);
        EXPECT_EQ(section.get_int("number", 0), c.expected) << c.text;
    }

    section.set_int("number", INT_MIN, 0);
    EXPECT_EQ(section.get_value("number", 0), "-2147483648");
    // Inserting 5 at index 0 pushes INT_MIN to index 1. Index 2 holds "7 apples", which find_int
    // matches as 7 because it compares parsed numbers.
    section.insert_int("number", 5, 0);
    section.set_value("number", "7 apples", 2);
    EXPECT_EQ(section.find_int("number", 7), 2);
    EXPECT_EQ(section.find_int("number", INT_MIN), 1);
    // No value parses to 6, so the result is -1.
    EXPECT_EQ(section.find_int("number", 6), -1);
}

TEST(ConfigVariablesTest, BooleansAreExactlyTrue)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Only the exact lower-case text "true" reads as true; other cases, a trailing blank and "1"
    // all read false.
    const std::vector<Case> cases = {{"true", true}, {"True", false}, {"TRUE", false},
                                     {"true ", false}, {"1", false}, {"", false}};
    IDE_Config_Section section;
    for (const Case& c : cases) {
        section.set_value("flag", c.text, 0);
        EXPECT_EQ(section.get_bool("flag", 0), c.expected) << c.text;
    }
    section.set_bool("flag", true, 0);
    section.set_bool("flag", false, 1);
    EXPECT_EQ(section.get_value("flag", 0), "true");
    EXPECT_EQ(section.get_value("flag", 1), "false");
}

TEST(ConfigVariablesTest, ColoursReadFromHashAndHexDigits)
{
    struct Case {
        const char* text;
        unsigned char r, g, b;
    };
    // A colour needs a leading '#'; the characters after it are shifted in four bits at a time,
    // and the low 24 bits give red, green and blue. "#fff" is 0xfff, so red 0, green 0x0f and blue
    // 0xff; eight digits keep only the last six.
    const std::vector<Case> cases = {
        {"#Ff8000", 255, 128, 0},
        {"ff8000", 0, 0, 0},
        {"#fff", 0, 0x0f, 0xff},
        {"#12345678", 0x34, 0x56, 0x78},
        {"#1g2", 0, 0x01, 0x02}, // a non-digit still shifts
        {"", 0, 0, 0},
    };
    IDE_Config_Section section;
    for (const Case& c : cases) {
        section.set_value("colour", c.text, 0);
        // The outputs start at 1 so that a getter that writes all three even for a non-colour text
        // is told apart from one that leaves them untouched.
        unsigned char r = 1, g = 1, b = 1;
        section.get_colour("colour", r, g, b, 0);
        EXPECT_EQ(r, c.r) << c.text;
        EXPECT_EQ(g, c.g) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
    section.set_colour("colour", 255, 128, 0, 0);
    EXPECT_EQ(section.get_value("colour", 0), "#ff8000");
}

TEST(ConfigVariablesTest, InsertGrowsTheListToThePositionFirst)
{
    IDE_Config_Section section;
    section.set_value("list", "old", 0);
    // Inserting at index 3 into a one-value list first pads with empty texts up to index 3 and
    // then inserts, giving old, "", "", new.
    section.insert_value("list", "new", 3);
    section.insert_value("list", std::string("front"), 0);
    const std::vector<std::string> expected = {"front", "old", "", "", "new"};
    ASSERT_EQ(section.count("list"), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(section.get_value("list", i), expected[static_cast<size_t>(i)]) << i;
}

TEST(ConfigVariablesTest, FindsTheFirstEqualValue)
{
    IDE_Config_Section section;
    EXPECT_EQ(section.find_value("list", "a"), -1);
    section.set_value("list", "a", 0);
    // Values compare as whole byte strings, embedded NUL included, and case-sensitively; the first
    // match wins, so "a" is found at 0, not 2.
    section.set_value("list", std::string("b\0c", 3), 1);
    section.set_value("list", "a", 2);
    EXPECT_EQ(section.find_value("list", "a"), 0);
    EXPECT_EQ(section.find_value("list", std::string("b\0c", 3)), 1);
    EXPECT_EQ(section.find_value("list", "b"), -1);
    EXPECT_EQ(section.find_value("list", "A"), -1);
}

TEST(ConfigVariablesTest, ErasingTheLastValueRemovesTheVariable)
{
    IDE_Config_Variables variables;
    variables.set_value("list", "only", 0);
    // Erasing past the end changes nothing and returns false.
    EXPECT_FALSE(variables.erase_value("list", 1));
    EXPECT_EQ(variables.get_values("list"), std::vector<std::string>{"only"});
    EXPECT_TRUE(variables.erase_value("list", 0));
    // Erasing the only value removed the variable, so clearing it finds nothing and returns false.
    EXPECT_FALSE(variables.clear_values("list")); // gone, not just empty
    EXPECT_FALSE(variables.erase_value("missing", 0));

    // Setting index 1 pads index 0, so the list holds two values and clear returns true;
    // afterwards the variable is gone.
    variables.set_value("list", "a", 1);
    EXPECT_TRUE(variables.clear_values("list"));
    EXPECT_FALSE(variables.erase_value("list", 0));

    // The section's forms report true whatever happened.
    IDE_Config_Section section;
    EXPECT_TRUE(section.erase_value("missing", 4));
    EXPECT_TRUE(section.clear_values("missing"));
}

TEST(ConfigVariablesTest, WritesOnlyVariablesWithValuesInNameOrder)
{
    IDE_Config_Variables variables;
    variables.set_value("b", "x&y", 0);
    variables.set_value("B", "<a b>", 0);
    variables.set_value("a", "", 0);
    // A counted variable with no values is not written.
    variables.count("unset");
    for (int i = 0; i < 1001; ++i)
        variables.set_int("many", i, i);

    std::string out;
    // write takes a starting indent depth: at 1, each variable gets one tab and each value two.
    // Upper-case "B" sorts before "a" and "b", and only the first 1000 of the 1001 values are
    // written.
    EXPECT_TRUE(variables.write(out, 1));
    std::string expected = "\t<variable name=\"B\">\n"
                           "\t\t<value>&lt;a=20b&gt;</value>\n"
                           "\t</variable>\n"
                           "\t<variable name=\"a\">\n"
                           "\t\t<value></value>\n"
                           "\t</variable>\n"
                           "\t<variable name=\"b\">\n"
                           "\t\t<value>x&amp;y</value>\n"
                           "\t</variable>\n"
                           "\t<variable name=\"many\">\n";
    for (int i = 0; i < 1000; ++i)
        expected += "\t\t<value>" + std::to_string(i) + "</value>\n";
    expected += "\t</variable>\n";
    EXPECT_EQ(out, expected);
}
