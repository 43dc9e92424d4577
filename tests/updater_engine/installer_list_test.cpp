/*
 * Tests how an update description is read. Installer_List parses XML from a FILE and finds the
 * entry for one platform, read_version and is_newer_than compare versions,
 * updater_format_thousands groups digits, and installer_file_name reduces a given name to a plain
 * file name. Helpers build descriptions as strings and pass them through a temporary file. Each
 * case then runs parse followed by find, so one result shows both how well-formed the document was
 * and which entry was chosen.
 */
#include "app/updater/engine/installer_file_name.h"
#include "app/updater/engine/installer_info.h"
#include "app/updater/engine/installer_list.h"
#include "app/updater/engine/updater_format_thousands.h"

#include <climits>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// What one parse-and-find reports: whether the whole document parsed, whether an entry for the
// platform was found, and the entry that was read.
struct Read_Result {
    bool well_formed = false;
    bool found = false;
    Installer_Info info;
};

// Writes the document to an anonymous temporary file and parses it. find runs even when parse
// reports a malformed document, so entries completed before the fault can still be found.
Read_Result read_description(const std::string& document, const std::string& os = "Linux")
{
    Read_Result result;
    FILE* file = std::tmpfile();
    // A short write counts as a failed set-up. It is reported through ADD_FAILURE, and the result
    // stays all false.
    if (!file || std::fwrite(document.data(), 1, document.size(), file) != document.size()) {
        ADD_FAILURE() << "no temporary file";
        return result;
    }
    Installer_List list;
    result.well_formed = list.parse(file);
    result.found = list.find(os, result.info);
    std::fclose(file);
    return result;
}

// One installer element with every field. extra goes after filesize; the Digest test puts a sha256
// element there.
std::string installer(const std::string& version, const std::string& os,
                      const std::string& url = "https://host/setup",
                      const std::string& size = "2500000", const std::string& extra = "")
{
    return "<installer><version>" + version + "</version><OS>" + os + "</OS><url>" + url
           + "</url><filename>setup</filename><filesize>" + size + "</filesize>" + extra
           + "</installer>";
}

// Wraps installers in the root element and a product element whose name attribute defaults to the
// name the list accepts.
std::string document(const std::string& installers, const std::string& product = "Corvid")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Quillon><product name=\"" + product + "\">"
           + installers + "</product></Quillon>";
}

// Sixty-four hex digits, the only length of digest the list keeps.
const std::string DIGEST(64, 'a');

} // namespace

TEST(Installer_List, Table)
{
    struct Case {
        const char* name;
        std::string document;
        bool well_formed;
        bool found;
        // Expected version parts. When nothing is found, the info stays at its defaults: version
        // 0.0.0, an empty url and size 0.
        int major, minor, micro;
        std::string url;
        // 64-bit, because one case expects 3,000,000,000, more than a signed 32-bit int holds.
        int64_t size;
    } cases[] = {
        {"newer", document(installer("0.6.0", "Linux")), true, true, 0, 6, 0, "https://host/setup", 2500000},
        {"same", document(installer("0.5.0", "Linux")), true, true, 0, 5, 0, "https://host/setup", 2500000},
        {"older", document(installer("0.4.9", "Linux")), true, true, 0, 4, 9, "https://host/setup", 2500000},
        {"micro missing", document(installer("1.0", "Linux")), true, true, 1, 0, 0, "https://host/setup", 2500000},
        {"element names in other cases",
         "<QUILLON><Product NAME=\"Corvid\"><INSTALLER><VERSION>0.6.1</VERSION><os>Linux</os>"
         "<URL>https://host/u</URL><FileName>f</FileName><FILESIZE>10</FILESIZE></INSTALLER>"
         "</Product></QUILLON>",
         true, true, 0, 6, 1, "https://host/u", 10},
        {"product name in another case", document(installer("0.6.0", "Linux"), "CORVID"), true, true, 0, 6, 0, "https://host/setup", 2500000},
        {"of names in different cases the last counts",
         "<Quillon><product name=\"Other\" NAME=\"corvid\">" + installer("0.6.0", "Linux") + "</product></Quillon>",
         true, true, 0, 6, 0, "https://host/setup", 2500000},
        {"the platform name is compared exactly", document(installer("0.6.0", "linux")), true, false, 0, 0, 0, "", 0},
        {"another platform's entry", document(installer("0.6.0", "Windows")), true, false, 0, 0, 0, "", 0},
        {"another product", document(installer("0.6.0", "Linux"), "Corvid Pro"), true, false, 0, 0, 0, "", 0},
        {"a product without a name", "<Quillon><product>" + installer("0.6.0", "Linux") + "</product></Quillon>", true, false, 0, 0, 0, "", 0},
        {"an installer outside the product",
         "<Quillon>" + installer("0.9.0", "Linux") + "<product name=\"Corvid\">" +
             installer("0.6.0", "Linux") + "</product>" + installer("0.8.0", "Linux") + "</Quillon>",
         true, true, 0, 6, 0, "https://host/setup", 2500000},
        {"the first matching entry wins",
         document(installer("0.6.0", "Windows", "https://host/win") + installer("0.7.0", "Linux", "https://host/a") +
                  installer("0.8.0", "Linux", "https://host/b")),
         true, true, 0, 7, 0, "https://host/a", 2500000},
        {"other elements are ignored",
         document("<note>x</note><installer><beta>1</beta><version>0.6.0</version><OS>Linux</OS>"
                  "<url>https://host/setup</url><filesize>7</filesize></installer>"),
         true, true, 0, 6, 0, "https://host/setup", 7},
        {"a field at the limit is kept",
         document(installer("0.6.0", "Linux", "https://host/" + std::string(4095 - 13, 'x'))),
         true, true, 0, 6, 0, "https://host/" + std::string(4095 - 13, 'x'), 2500000},
        {"a cut field rejects its entry",
         document(installer("0.6.0", "Linux", "https://host/" + std::string(4096 - 13, 'x'))),
         true, false, 0, 0, 0, "", 0},
        {"a cut entry leaves the next one",
         document(installer("0.7.0", "Linux", "https://host/" + std::string(5000, 'x')) +
                  installer("0.6.0", "Linux")),
         true, true, 0, 6, 0, "https://host/setup", 2500000},
        {"a size of 0", document(installer("0.6.0", "Linux", "https://host/setup", "0")), true, false, 0, 0, 0, "", 0},
        {"no size", document("<installer><version>0.6.0</version><OS>Linux</OS><url>u</url></installer>"), true, false, 0, 0, 0, "", 0},
        {"a negative size", document(installer("0.6.0", "Linux", "https://host/setup", "-5")), true, false, 0, 0, 0, "", 0},
        {"a size that does not fit",
         document(installer("0.6.0", "Linux", "https://host/setup", "99999999999999999999")), true, false, 0, 0, 0, "", 0},
        {"a size beyond 32 bits", document(installer("0.6.0", "Linux", "https://host/setup", "3000000000")), true, true, 0, 6, 0, "https://host/setup", 3000000000},
        {"a size read like atoi", document(installer("0.6.0", "Linux", "https://host/setup", " 42 bytes")), true, true, 0, 6, 0, "https://host/setup", 42},
        {"malformed after one complete entry",
         "<Quillon><product name=\"Corvid\">" + installer("0.6.0", "Linux") + "<installer><version>0.7.0</version><OS>Linux</O",
         false, true, 0, 6, 0, "https://host/setup", 2500000},
        {"malformed inside the only entry",
         "<Quillon><product name=\"Corvid\"><installer><version>0.6.0</version><OS>Linux</OS><url>u</url>"
         "<filesize>5</filesize>&bogus;</installer></product></Quillon>",
         false, false, 0, 0, 0, "", 0},
        {"not XML at all", "this is not an update description", false, false, 0, 0, 0, "", 0},
        {"empty", "", false, false, 0, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case looks for the exact platform string Linux. The lower-case linux case shows
        // that the platform is compared case-sensitively, while element names and the name
        // attribute are not.
        Read_Result read = read_description(c.document);
        EXPECT_EQ(read.well_formed, c.well_formed);
        // ASSERT ends the whole test at the first case whose found flag differs, so fields are
        // compared only when the lookup matched.
        ASSERT_EQ(read.found, c.found);
        EXPECT_EQ(read.info.major, c.major);
        EXPECT_EQ(read.info.minor, c.minor);
        EXPECT_EQ(read.info.micro, c.micro);
        EXPECT_EQ(read.info.url, c.url);
        // The size is read like atoi: " 42 bytes" gives 42. A size of 0, a negative size, a
        // missing size or a size too large for 64 bits rejects the entry.
        EXPECT_EQ(read.info.filesize, c.size);
    }
}

TEST(Installer_List, Digest)
{
    struct Case {
        const char* name;
        std::string element;
        bool found;
        std::string sha256;
    } cases[] = {
        {"none: older descriptions have none", "", true, ""},
        {"64 hex digits", "<sha256>" + DIGEST + "</sha256>", true, DIGEST},
        {"upper case, kept in lower case", "<SHA256>" + std::string(64, 'F') + "</SHA256>", true, std::string(64, 'f')},
        {"63 digits", "<sha256>" + std::string(63, 'a') + "</sha256>", false, ""},
        {"65 digits", "<sha256>" + std::string(65, 'a') + "</sha256>", false, ""},
        {"empty", "<sha256></sha256>", false, ""},
        {"not hex", "<sha256>" + std::string(63, 'a') + "g</sha256>", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The url u and size 5 keep the entry otherwise valid, so whether it is found depends only
        // on the digest element added after filesize.
        Read_Result read = read_description(document(installer("0.6.0", "Linux", "u", "5", c.element)));
        ASSERT_EQ(read.found, c.found);
        // A missing digest keeps the entry with an empty sha256. Upper-case digits are stored in
        // lower case. Anything but exactly 64 hex digits drops the entry.
        EXPECT_EQ(read.info.sha256, c.sha256);
    }
}

TEST(Installer_List, EntryFields)
{
    // The &amp; in the url shows that XML entities are decoded before the field is stored, giving
    // x=1&y=2.
    Read_Result read = read_description(document(
        "<installer><version>2.3.4</version><OS>Linux</OS><url>https://h/i?x=1&amp;y=2</url>"
        "<filename>corvid-2.3.4</filename><filesize>123</filesize></installer>"));
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.info.os, "Linux");
    EXPECT_EQ(read.info.url, "https://h/i?x=1&y=2");
    EXPECT_EQ(read.info.filename, "corvid-2.3.4");
    EXPECT_EQ(read.info.filesize, 123);
}

TEST(Installer_Version, ReadLikeThreeNumbers)
{
    struct Case {
        const char* text;
        int major, minor, micro;
    } cases[] = {
        {"0.6.0", 0, 6, 0}, {"1.0", 1, 0, 0},         {"1", 1, 0, 0},
        {"", 0, 0, 0},      {"x.1.2", 0, 0, 0},       {" 2. 3.4", 2, 3, 4},
        {"1.2.3.4", 1, 2, 3}, {"1..3", 1, 0, 0},      {"99999999999.1.1", INT_MAX, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that read_version writes all three outputs even when the text
        // gives none.
        int major = -1, minor = -1, micro = -1;
        // Per the table: leading spaces before a number are skipped, missing parts become 0, a
        // fourth part is ignored, a non-number first part zeroes all three, an empty part ends
        // reading (1..3 gives 1.0.0), and an overflowing part becomes INT_MAX.
        read_version(c.text, major, minor, micro);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(micro, c.micro);
    }
}

TEST(Installer_Version, NewerThanTheBuiltInVersion)
{
    struct Case {
        int major, minor, micro;
        bool newer;
    } cases[] = {
        {0, 6, 0, true},  {0, 5, 0, false}, {0, 4, 9, false}, {1, 0, 0, true},
        {0, 5, 1, true},  {0, 0, 0, false}, {0, 4, 99, false},
    };
    for (const Case& c : cases) {
        Installer_Info info;
        info.major = c.major;
        info.minor = c.minor;
        info.micro = c.micro;
        // Against 0.5.0, only a strictly greater triple counts, compared major first. So 0.4.99 is
        // older, 0.5.1 is newer, and 0.5.0 itself is not newer.
        EXPECT_EQ(is_newer_than(info, "0.5.0"), c.newer) << c.major << "." << c.minor << "." << c.micro;
    }
}

TEST(Updater_Format_Thousands, Table)
{
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {
        {1234567, "1,234,567"},   {1000567, "1,000,567"}, {5, "5"},
        {0, ""},                  {999, "999"},           {1000, "1,000"},
        {2500000, "2,500,000"},   {-1, ""},               {21474836480, "21,474,836,480"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
    };
    // Zero and negative values give an empty string. Positive values get a comma every three
    // digits from the right, all the way up to INT64_MAX.
    for (const Case& c : cases)
        EXPECT_EQ(updater_format_thousands(c.value), c.text) << c.value;
}

TEST(Installer_File_Name, OnlyAPlainNameIsKept)
{
    struct Case {
        std::string name;
        std::string safe;
    } cases[] = {
        {"corvid-0.6.0-setup", "corvid-0.6.0-setup"},
        {"../../.bashrc", ".bashrc"},
        {"/usr/bin/corvid", "corvid"},
        {"C:\\Temp\\setup.exe", "setup.exe"},
        {"a\nb\tc\x7f", "a_b_c_"},
        {"", "corvid-installer"},
        {"..", "corvid-installer"},
        {"dir/.", "corvid-installer"},
        {"dir/", "corvid-installer"},
        {std::string(300, 'x'), std::string(255, 'x')},
        {std::string(254, 'x') + "\xc3\xa9", std::string(254, 'x')},
    };
    // Only the part after the last slash or backslash is kept. Control characters become
    // underscores. An empty result, . or .. becomes a fixed default name. The result is cut to 255
    // bytes without splitting a UTF-8 sequence: 254 x's plus the two-byte é would be 256 bytes, so
    // é is dropped whole.
    for (const Case& c : cases)
        EXPECT_EQ(installer_file_name(c.name), c.safe) << c.name;
}
