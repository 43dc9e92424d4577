/*
 * Tests the configuration store's XML file: its exact saved layout, the round trip of values and
 * names, length and count limits on save and on read, tolerant parsing of odd input, damaged
 * files, and failures that must leave the previous file intact. All tests share one configuration
 * directory, set once per process and emptied by SetUp, so each test starts without corvid.xml.
 * Live objects share their sections. Most tests therefore write through one IDE_Config, let it go
 * out of scope, and read back through a fresh one via stored_values.
 */
#include "core/config/ide_config.h"
#include "core/os/paths.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every saved file starts with this declaration line, so the expected texts are built on it.
const char HEADER[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// One configuration directory per test process, emptied before each test.
const Temp_Dir& config_dir()
{
    // A function-local static creates the directory on first use and keeps it for the whole
    // process.
    static Temp_Dir dir;
    return dir;
}

class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The store's directory is switched only when it differs, so later tests reuse the
        // setting; emptying the directory afterwards removes the files and folders left by the
        // previous test.
        if (config_directory != config_dir().path())
            set_config_directory(config_dir().path());
        for (const auto& entry : std::filesystem::directory_iterator(config_dir().path()))
            std::filesystem::remove_all(entry.path());
    }

    std::string file_path() const { return config_dir() / "corvid.xml"; }

    std::vector<std::string> directory_entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(config_dir().path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

std::vector<std::string> values_of(IDE_Config_Section* section, const char* name)
{
    std::vector<std::string> values;
    // count() is read once before the loop and get_value only reads indexes below it, so
    // collecting values never grows the list.
    for (int i = 0, n = section->count(name); i < n; ++i)
        values.push_back(section->get_value(name, i));
    return values;
}

// What a fresh store reads from the file.
std::vector<std::string> stored_values(const char* section, const char* name)
{
    // A fresh object, so the values come from what is on disk, provided no other object is still
    // live.
    IDE_Config config;
    return values_of(config.section(section), name);
}

} // namespace

TEST_F(ConfigFileTest, WritesTheFileByteForByte)
{
    {
        IDE_Config config;
        IDE_Config_Section* global = config.section("global");
        global->set_value("Search-Text", "a b", 0);
        global->set_value("Search-Text", "x&y", 1);
        global->set_value("Empty", "", 0);
        // A variable that is only counted and never given a value must not appear in the file,
        // while an empty section like Zeta still does.
        global->count("Unset");
        config.section("alpha")->set_colour("colour", 255, 128, 0, 0);
        config.section("Zeta");
        EXPECT_TRUE(config.save());
    }
    // Sections and variables come out sorted by byte value, so "Zeta" precedes "alpha"; a space is
    // written as =20, & as &amp;, an empty value as an empty element, and the colour as lower-case
    // #rrggbb.
    EXPECT_EQ(read_file(file_path()), std::string(HEADER) +
                                          "<Quillon>\n"
                                          "\t<section name=\"Zeta\">\n"
                                          "\t</section>\n"
                                          "\t<section name=\"alpha\">\n"
                                          "\t\t<variable name=\"colour\">\n"
                                          "\t\t\t<value>#ff8000</value>\n"
                                          "\t\t</variable>\n"
                                          "\t</section>\n"
                                          "\t<section name=\"global\">\n"
                                          "\t\t<variable name=\"Empty\">\n"
                                          "\t\t\t<value></value>\n"
                                          "\t\t</variable>\n"
                                          "\t\t<variable name=\"Search-Text\">\n"
                                          "\t\t\t<value>a=20b</value>\n"
                                          "\t\t\t<value>x&amp;y</value>\n"
                                          "\t\t</variable>\n"
                                          "\t</section>\n"
                                          "</Quillon>\n");
}

TEST_F(ConfigFileTest, ValuesRoundTripThroughTheFile)
{
    std::string every_byte;
    for (int i = 0; i < 256; ++i)
        every_byte += static_cast<char>(i);
    // Every byte value, XML specials, the = escape character itself, texts that already look
    // escaped such as "a=3Db" and "&amp;", line endings, quotes, non-ASCII text and blank strings
    // must all come back unchanged and in order.
    const std::vector<std::string> values = {
        every_byte, "&", "<", ">", "=", "a=3Db", "&amp;", "line\r\nbreak\n", "\"quoted\" 'single'",
        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xA6", "", "   ",
    };
    {
        IDE_Config config;
        IDE_Config_Section* section = config.section("download");
        for (size_t i = 0; i < values.size(); ++i)
            section->set_value("video_title", values[i], static_cast<int>(i));
        EXPECT_TRUE(config.save());
    }
    EXPECT_EQ(stored_values("download", "video_title"), values);
}

TEST_F(ConfigFileTest, NamesRoundTripThroughTheFile)
{
    // Blanks that a parser would normalise away, and what XML escapes.
    const std::vector<std::string> names = {
        "tab\there", "line\nfeed", "carriage\rreturn", "\r\n", " lead and trail ",
        "quote\" amp& lt< gt>", "caf\xC3\xA9",
    };
    {
        // Each name serves as both section name and variable name, so both attribute paths are
        // checked.
        IDE_Config config;
        for (const std::string& name : names)
            config.section(name.c_str())->set_value(name.c_str(), "value of " + name, 0);
        EXPECT_TRUE(config.save());
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stored_values(name.c_str(), name.c_str()),
                  std::vector<std::string>{"value of " + name});
    }
    // The tab is written as a character reference, because an XML parser normalises a literal tab
    // in an attribute value to a space.
    EXPECT_NE(read_file(file_path()).find("<section name=\"tab&#9;here\">"), std::string::npos);
}

TEST_F(ConfigFileTest, LongValuesAndListsAreCutOnSave)
{
    std::string accented;
    for (int i = 0; i < 2000; ++i)
        accented += "\xC3\xA9";
    {
        IDE_Config config;
        IDE_Config_Section* section = config.section("s");
        // 5000 '=' characters come back as 1365 after the save, so the saved value is cut.
        section->set_value("equals", std::string(5000, '='), 0);
        // 1365 encoded bytes would end inside a character: one fewer is kept.
        section->set_value("accented", accented, 0);
        // 1001 values are set but only the first 1000 survive the save, the last one kept being
        // 999.
        for (int i = 0; i < 1001; ++i)
            section->set_int("many", i, i);
        EXPECT_TRUE(config.save());
    }
    IDE_Config config;
    IDE_Config_Section* section = config.section("s");
    EXPECT_EQ(section->get_value("equals", 0), std::string(1365, '='));
    EXPECT_EQ(section->get_value("accented", 0), accented.substr(0, 1364));
    EXPECT_EQ(section->count("many"), 1000);
    EXPECT_EQ(section->get_int("many", 999), 999);
}

TEST_F(ConfigFileTest, ReadsElementNamesInAnyCaseAndMergesSections)
{
    // Element and attribute names are read in any case. A value outside any section is dropped, a
    // value outside a variable goes to the variable with the empty name, and loose text between
    // elements is ignored.
    ASSERT_TRUE(write_file(file_path(), std::string(HEADER) +
                                            "<QUILLON>\n"
                                            "<value>before any section</value>\n"
                                            " <Section NAME=\"s\" name=\"global\">\n"
                                            "  <VARIABLE Name=\"v\"><Value>one</Value></VARIABLE>\n"
                                            "  <value>no=20variable</value>\n"
                                            "  ignored text\n"
                                            " </Section>\n"
                                            " <section name=\"global\">\n"
                                            "  <variable name=\"v\"><value>t<b>w</b>o</value></variable>\n"
                                            " </section>\n"
                                            " <section><variable name=\"v\"><value>nameless</value></variable></section>\n"
                                            "</quillon>\n"));
    {
        IDE_Config config;
        IDE_Config_Section* global = config.section("global");
        // Both global sections merge into one. Markup inside a value is dropped while its text is
        // kept, giving "two".
        EXPECT_EQ(values_of(global, "v"), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(values_of(global, ""), std::vector<std::string>{"no variable"});
        EXPECT_TRUE(config.save());
    }
    // Only named sections reach the file again.
    EXPECT_EQ(read_file(file_path()), std::string(HEADER) +
                                          "<Quillon>\n"
                                          "\t<section name=\"global\">\n"
                                          "\t\t<variable name=\"\">\n"
                                          "\t\t\t<value>no=20variable</value>\n"
                                          "\t\t</variable>\n"
                                          "\t\t<variable name=\"v\">\n"
                                          "\t\t\t<value>one</value>\n"
                                          "\t\t\t<value>two</value>\n"
                                          "\t\t</variable>\n"
                                          "\t</section>\n"
                                          "</Quillon>\n");
}

TEST_F(ConfigFileTest, ReadsValuesAcrossChunksAndCutsOverlongOnes)
{
    // The file is read in 4096-byte chunks: put one value across the edge.
    std::string file = std::string(HEADER) + "<Quillon><section name=\"s\"><variable name=\"padding\"><value>";
    const std::string before_edge = "</value></variable><variable name=\"edge\"><value>";
    // Padding sizes the file so that exactly 4090 bytes precede the encoded value; its 28 bytes
    // then run from 4090 to 4117 and cross the 4096 boundary.
    file += std::string(4090 - file.size() - before_edge.size(), 'p') + before_edge;
    const std::string across = "across=20the=20edge=E2=82=AC";
    ASSERT_EQ(file.size(), 4090u);
    file += across + "</value></variable>";
    // Encoded texts longer than the reader's 4096 bytes.
    file += "<variable name=\"long\"><value>" + std::string(5000, 'a') + "</value></variable>";
    // "ab" plus 500 encoded three-byte characters of 9 bytes each is 4502 encoded bytes, over the
    // reader's limit.
    std::string cut_inside_character = "ab";
    for (int i = 0; i < 500; ++i)
        cut_inside_character += "=E3=81=82";
    file += "<variable name=\"wide\"><value>" + cut_inside_character + "</value></variable>";
    // Raw text cut before a character: the next piece ("&") must not follow on.
    file += "<variable name=\"raw\"><value>" + std::string(4095, 'a') + "\xC3\xA9&amp;</value></variable>";
    file += "</section></Quillon>\n";
    ASSERT_TRUE(write_file(file_path(), file));

    std::string expected_wide = "ab";
    for (int i = 0; i < 454; ++i) // 2 + 454 * 9 bytes fit; the next character is cut
        expected_wide += "\xE3\x81\x82";

    IDE_Config config;
    IDE_Config_Section* section = config.section("s");
    EXPECT_EQ(section->get_value("edge", 0), "across the edge\xE2\x82\xAC");
    // 5000 plain 'a' come back as 4096, so the reader keeps at most 4096 bytes of a value.
    EXPECT_EQ(section->get_value("long", 0), std::string(4096, 'a'));
    EXPECT_EQ(section->get_value("wide", 0), expected_wide);
    // 4095 'a' plus a two-byte character is 4097 bytes, so the character is dropped and the
    // following &amp; is not appended after the cut.
    EXPECT_EQ(section->get_value("raw", 0), std::string(4095, 'a'));
}

TEST_F(ConfigFileTest, MalformedFileKeepsWhatWasReadAndSaysWhere)
{
    ASSERT_TRUE(write_file(file_path(), std::string(HEADER) +
                                            "<Quillon><section name=\"s\"><variable name=\"v\">"
                                            "<value>kept</value>\n<value>broken</valu></variable>"));
    // Parse errors are printed to standard output, which is captured here to check the message
    // text.
    testing::internal::CaptureStdout();
    std::vector<std::string> values = stored_values("s", "v");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(values, std::vector<std::string>{"kept"});
    EXPECT_EQ(output, "mismatched tag at line 3, column 15\n");
}

TEST_F(ConfigFileTest, AFileNotReadWholeIsCopiedAsideBeforeTheSaveReplacesIt)
{
    const std::string cut_short = std::string(HEADER) +
                                  "<Quillon><section name=\"download\"><variable name=\"a\">"
                                  "<value>one</value></variable><variable name=\"b";
    ASSERT_TRUE(write_file(file_path(), cut_short));
    {
        IDE_Config config;
        EXPECT_EQ(values_of(config.section("download"), "a"), std::vector<std::string>{"one"});
        // The .bad copy is taken at save time, before the new file replaces the partial one, so
        // the unread tail is not lost.
        EXPECT_FALSE(path_exists(file_path() + ".bad")) << "reading alone copies nothing";
        EXPECT_TRUE(config.save());
    }
    EXPECT_EQ(read_file(file_path() + ".bad"), cut_short);
    // Values read before the cut survive into the new file.
    EXPECT_EQ(stored_values("download", "a"), std::vector<std::string>{"one"});
}

TEST_F(ConfigFileTest, MissingFileStartsEmptyAndTheFirstSaveCreatesIt)
{
    IDE_Config config;
    // Asking for a section when the file is missing creates nothing on disk; the first save writes
    // the header, the root and that empty section.
    EXPECT_EQ(config.section("global")->count("Search-Text"), 0);
    EXPECT_FALSE(path_exists(file_path()));
    EXPECT_TRUE(config.save());
    EXPECT_EQ(read_file(file_path()), std::string(HEADER) +
                                          "<Quillon>\n"
                                          "\t<section name=\"global\">\n"
                                          "\t</section>\n"
                                          "</Quillon>\n");
}

TEST_F(ConfigFileTest, LiveObjectsShareSectionsAndOnlyTheReaderSaves)
{
    {
        IDE_Config first;
        IDE_Config second;
        second.section("global")->set_value("v", "from second", 0);
        // Both objects see one set of sections, so a change made through the second is visible
        // through the first.
        EXPECT_EQ(first.section("global")->get_value("v", 0), "from second");
        // Only the object that read the file may save: the second's save returns false and writes
        // nothing.
        EXPECT_FALSE(second.save());
        EXPECT_FALSE(path_exists(file_path()));
        EXPECT_TRUE(first.save());
    }
    EXPECT_EQ(stored_values("global", "v"), std::vector<std::string>{"from second"});

    // The last object drops unsaved changes; the next one reads the file.
    {
        IDE_Config config;
        config.section("global")->set_value("v", "unsaved", 0);
    }
    // Destroying the only live object discards its unsaved change, and the next object rereads the
    // file.
    EXPECT_EQ(stored_values("global", "v"), std::vector<std::string>{"from second"});
}

TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFileUntouched)
{
    {
        IDE_Config config;
        config.section("global")->set_value("v", "old", 0);
        ASSERT_TRUE(config.save());
    }
    const std::string old_file = read_file(file_path());

    IDE_Config config;
    config.section("global")->set_value("v", std::string(3000, 'n'), 0);
    {
        // The size limit admits the old file's length but not the 3000-byte value, so the write
        // fails part way.
        File_Size_Limit limit(old_file.size() + 100);
        EXPECT_FALSE(config.save());
    }
    EXPECT_EQ(read_file(file_path()), old_file);
    // Only the original remains: the failed save removed its temporary and left the old bytes as
    // they were.
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"corvid.xml"});
    // With the limit lifted, the same object saves again, so a failure does not disable later
    // saves.
    EXPECT_TRUE(config.save());
    EXPECT_NE(read_file(file_path()), old_file);
}

TEST_F(ConfigFileTest, SaveOverADirectoryFails)
{
    ASSERT_TRUE(std::filesystem::create_directory(file_path()));
    IDE_Config config;
    config.section("global")->set_value("v", "x", 0);
    // Replacing a directory fails; the directory stays and no temporary is left beside it.
    EXPECT_FALSE(config.save());
    EXPECT_TRUE(std::filesystem::is_directory(file_path()));
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"corvid.xml"});
}
