/*
 * Tests download_file_name, which turns a video title into a ".flv" file name. Path and reserved
 * characters become named entities, '&' itself becomes &amp;, and control bytes become '_'. Other
 * UTF-8 text is kept, and the result stays within 255 bytes without splitting a character.
 */
#include "core/text/utf8.h"
#include "stores/download/download_file_name.h"

#include <gtest/gtest.h>
#include <string>

TEST(Download_File_Name, TitlesBecomeSafeNames)
{
    struct Case {
        std::string title, name;
    };
    // ".." only gains the extension, and an empty title becomes just ".flv".
    const Case cases[] = {
        {"a/b:c?", "a&sol;b&colon;c&quest;.flv"},
        {"&/\\<>:*?\"|", "&amp;&sol;&bsol;&lt;&gt;&colon;&ast;&quest;&quot;&verbar;.flv"},
        {"tab\tnew\nline\x7f", "tab_new_line_.flv"},
        {"Über Straße", "Über Straße.flv"},
        {"..", "...flv"},
        {"", ".flv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(download_file_name(c.title), c.name) << c.title;
}

TEST(Download_File_Name, ALongTitleIsCutBetweenCharacters)
{
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "é"; // two bytes each
    const std::string name = download_file_name(title);
    // 200 two-byte characters make 400 bytes. 255 minus ".flv" leaves 251, and the largest even
    // count below that is 250.
    EXPECT_EQ(name.size(), 254u); // 125 whole characters and ".flv"
    EXPECT_TRUE(utf8_is_valid(name));
    EXPECT_EQ(name.substr(name.size() - 4), ".flv");

    // Each '/' becomes the five-byte "&sol;", so 300 of them must be cut as well.
    const std::string slashes = download_file_name(std::string(300, '/'));
    EXPECT_LE(slashes.size(), 255u);
    EXPECT_EQ(slashes.find('/'), std::string::npos);
}
