/*
 * Tests Corvid_DB, the bookmark store, and Bookmark_Entry, which holds one video, author or
 * search. A Corvid_DB reads "bookmark.xml" from the configured directory when it is constructed
 * and writes it back on save(). The fixture points that directory at a fresh temporary one, so
 * each store reads only what its own test wrote. The tests cover the exact written layout,
 * byte-for-byte round trips of escaped text, the cap on the encoded length the reader collects,
 * lenient reading of other files, and what happens to damaged, unreadable or unwritable files.
 */
#include "core/os/paths.h"
#include "core/text/utf8.h"
#include "stores/bookmarks/corvid_db.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_entries.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// set_video's result is ignored here because an empty entry accepts any kind, as the first test
// shows.
Bookmark_Entry video_entry(const Video_Entry& video)
{
    Bookmark_Entry entry;
    entry.set_video(video);
    return entry;
}

Video_Entry titled(const std::string& title)
{
    Video_Entry video;
    video.title = title;
    return video;
}

// Uses EXPECT rather than ASSERT, so a missing or non-video entry is reported but the caller still
// gets a default Video_Entry to compare.
Video_Entry video_at(const Corvid_DB& db, int index)
{
    Bookmark_Entry entry;
    Video_Entry video;
    EXPECT_TRUE(db.get(index, &entry));
    EXPECT_TRUE(entry.get_video(&video));
    return video;
}

// A non-video entry adds "(not a video)", so later titles keep their positions in the compared
// vector.
std::vector<std::string> titles(const Corvid_DB& db)
{
    std::vector<std::string> found;
    for (int i = 0; i < db.count(); ++i) {
        Bookmark_Entry entry;
        Video_Entry video;
        if (db.get(i, &entry) && entry.get_video(&video))
            found.push_back(video.title);
        else
            found.push_back("(not a video)");
    }
    return found;
}

// The one value a line like "\t\t<Title>...</Title>" of the file holds.
std::string written_value(const std::string& file, const std::string& element)
{
    const std::string start = "<" + element + ">";
    const size_t from = file.find(start);
    if (from == std::string::npos)
        return "(missing)";
    const size_t begin = from + start.size();
    // If the closing tag is missing, find returns npos and substr keeps everything to the end of
    // the file.
    return file.substr(begin, file.find("</" + element + ">", begin) - begin);
}

// `text` with the entities the writer makes undone.
std::string xml_unescaped(const std::string& text)
{
    std::string out;
    // At each position the three entities are tried in turn, and a match skips the whole entity.
    // So "&amp;lt;" becomes "&lt;" and is not decoded twice; any other byte is copied as it is.
    for (size_t pos = 0; pos < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : {std::pair<const char*, char>{"&lt;", '<'},
                                                {"&gt;", '>'}, {"&amp;", '&'}}) {
            if (text.compare(pos, strlen(entity), entity) == 0) {
                out += character;
                pos += strlen(entity);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[pos++];
    }
    return out;
}

// Every store reads and writes "bookmark.xml" in a fresh directory.
class Bookmark_Store : public testing::Test {
protected:
    // The store finds its file through the config directory, so SetUp sends it into dir. TearDown
    // restores "config" for whatever runs next.
    void SetUp() override { set_config_directory(dir.path()); }
    void TearDown() override { set_config_directory("config"); }

    std::string file() const { return dir / "bookmark.xml"; }
    void write_bookmarks(const std::string& body)
    {
        ASSERT_TRUE(write_file(file(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body));
    }

    Temp_Dir dir;
};

} // namespace

TEST(Bookmark_Entry_Kinds, AnEntryKeepsTheKindItWasGivenFirst)
{
    Bookmark_Entry entry;
    // A default entry is EMPTY, and get_video fails on it.
    EXPECT_EQ(entry.get_type(), Bookmark_Entry::EMPTY);
    Video_Entry video;
    EXPECT_FALSE(entry.get_video(&video));

    EXPECT_TRUE(entry.set_video(titled("first")));
    EXPECT_TRUE(entry.set_video(titled("second"))); // the same kind is replaced
    // Once the entry is a VIDEO, setting an author or a search is refused and the type stays
    // VIDEO.
    EXPECT_FALSE(entry.set_author(Author_Entry()));
    EXPECT_FALSE(entry.set_search(Search_Entry()));
    EXPECT_EQ(entry.get_type(), Bookmark_Entry::VIDEO);
    Author_Entry author;
    author.name = "untouched";
    // A failed get leaves the caller's struct untouched, which the preset name shows.
    EXPECT_FALSE(entry.get_author(&author));
    EXPECT_EQ(author.name, "untouched");
    ASSERT_TRUE(entry.get_video(&video));
    EXPECT_EQ(video.title, "second");
}

TEST_F(Bookmark_Store, PositionsFollowAddAndRemove)
{
    Corvid_DB db;
    EXPECT_EQ(db.count(), 0);
    // add returns the new entry's position, counting from 0 in insertion order.
    EXPECT_EQ(db.add(video_entry(titled("a"))), 0);
    EXPECT_EQ(db.add(video_entry(titled("b"))), 1);
    EXPECT_EQ(db.add(video_entry(titled("c"))), 2);
    // Positions below 0 or at count() and beyond, the int extremes included, make get and remove
    // return false and leave all three entries in place.
    for (int outside : {-1, 3, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(db.get(outside, nullptr)) << outside;
        EXPECT_FALSE(db.remove(outside)) << outside;
    }
    // Removing position 0 shifts the later entries down, so "b" and "c" are now at 0 and 1.
    EXPECT_TRUE(db.remove(0));
    EXPECT_EQ(titles(db), (std::vector<std::string>{"b", "c"}));
}

TEST_F(Bookmark_Store, WritesTheFileLayout)
{
    const Video_Entry video =
        filled_video("not stored", 1234567, "A b", "me", "http://not.stored/",
                     "http://h/watch?v=abc&x=1", "x=y", -5, "http://h/t.jpg", 320, 240, 1234, 450);
    Author_Entry author{"Liz S", 7, 2, 1300000000};
    Search_Entry search{"a<b>c", -1, 0, 42};

    Corvid_DB db;
    db.add(video_entry(video));
    db.add(Bookmark_Entry()); // empty: writes nothing
    Bookmark_Entry entry;
    entry.set_author(author);
    db.add(entry);
    entry = Bookmark_Entry();
    entry.set_search(search);
    db.add(entry);
    ASSERT_TRUE(db.save());

    // All entries share one Bookmark element, each written as a Video, Author or Search element
    // with one tab-indented value per line. Values are escaped in two layers: a space becomes =20
    // and '=' becomes =3D, as "A b" and "x=y" show, and then &, < and > become XML entities. So
    // "v=abc&x=1" is written "v=3Dabc&amp;x=3D1".
    EXPECT_EQ(read_file(file()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Corvid>\n"
              "<Bookmark>\n"
              "\t<Video>\n"
              "\t\t<Title>A=20b</Title>\n"
              "\t\t<Author>me</Author>\n"
              "\t\t<Description>x=3Dy</Description>\n"
              "\t\t<VideoData>http://h/watch?v=3Dabc&amp;x=3D1</VideoData>\n"
              "\t\t<ViewCount>1234</ViewCount>\n"
              "\t\t<Duration>-5</Duration>\n"
              "\t\t<AverageRate>450</AverageRate>\n"
              "\t\t<Thumbnail>http://h/t.jpg</Thumbnail>\n"
              "\t\t<ThumbnailWidth>320</ThumbnailWidth>\n"
              "\t\t<ThumbnailHeight>240</ThumbnailHeight>\n"
              "\t</Video>\n"
              "\t<Author>\n"
              "\t\t<Name>Liz=20S</Name>\n"
              "\t\t<Period>7</Period>\n"
              "\t\t<Order>2</Order>\n"
              "\t\t<LastCheckDate>1300000000</LastCheckDate>\n"
              "\t</Author>\n"
              "\t<Search>\n"
              "\t\t<Text>a&lt;b&gt;c</Text>\n"
              "\t\t<Period>-1</Period>\n"
              "\t\t<Order>0</Order>\n"
              "\t\t<LastCheckDate>42</LastCheckDate>\n"
              "\t</Search>\n"
              "</Bookmark>\n"
              "</Corvid>\n");
}

TEST_F(Bookmark_Store, TextsComeBackByteForByte)
{
    // The embedded NUL survives only because the explicit length 10 keeps it in the std::string.
    const std::vector<std::string> texts = {
        "",
        "Tom & Jerry <live> \"quoted\" 'single'",
        "a=b == =3D",
        "line one\nline two\r\n\ttabbed",
        "Grüße, 日本語, Ελληνικά, 😀",
        std::string("nul\0inside", 10),
        "  leading and trailing  ",
    };
    Corvid_DB db;
    // Each text fills three entries in a row (video, author, search), so text i sits at positions
    // 3i, 3i+1 and 3i+2.
    for (const std::string& text : texts) {
        Video_Entry video;
        video.title = text;
        video.author_name = text;
        video.content = text;
        video.video_url = text;
        video.thumbnail_url = text;
        db.add(video_entry(video));
        Bookmark_Entry author;
        author.set_author(Author_Entry{text, INT_MIN, INT_MAX, -1});
        db.add(author);
        Bookmark_Entry search;
        search.set_search(Search_Entry{text, 1, 2, 3});
        db.add(search);
    }
    ASSERT_TRUE(db.save());

    // Every value is printable ASCII without a space, each on its own line.
    std::istringstream lines(read_file(file()));
    std::string line;
    std::getline(lines, line); // the declaration has its spaces
    while (std::getline(lines, line)) {
        // Leading tabs are indentation. Every later byte must lie between 0x21 and 0x7E, so each
        // space, control byte, NUL and non-ASCII byte in a value must have been escaped.
        const size_t start = line.find_first_not_of('\t');
        for (size_t i = start; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            EXPECT_TRUE(byte > 0x20 && byte < 0x7F) << line;
        }
    }

    Corvid_DB reread;
    // 7 texts times 3 entries gives 21 entries.
    ASSERT_EQ(reread.count(), 3 * static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const int at = 3 * static_cast<int>(i);
        Video_Entry video = video_at(reread, at);
        EXPECT_EQ(video.title, texts[i]);
        EXPECT_EQ(video.author_name, texts[i]);
        EXPECT_EQ(video.content, texts[i]);
        EXPECT_EQ(video.video_url, texts[i]);
        EXPECT_EQ(video.thumbnail_url, texts[i]);
        Bookmark_Entry entry;
        Author_Entry author;
        ASSERT_TRUE(reread.get(at + 1, &entry) && entry.get_author(&author));
        EXPECT_EQ(author.name, texts[i]);
        EXPECT_EQ(author.period, INT_MIN);
        EXPECT_EQ(author.order, INT_MAX);
        EXPECT_EQ(author.last_check_date, -1);
        Search_Entry search;
        ASSERT_TRUE(reread.get(at + 2, &entry) && entry.get_search(&search));
        EXPECT_EQ(search.text, texts[i]);
        EXPECT_EQ(search.period, 1);
        EXPECT_EQ(search.order, 2);
        EXPECT_EQ(search.last_check_date, 3);
    }
}

TEST_F(Bookmark_Store, NumbersAndFieldsNotKeptAreLost)
{
    Video_Entry video;
    // id, published and author_uri have no element in the layout, so they come back empty or 0.
    video.id = "abc";
    video.published = 99;
    video.author_uri = "http://x/";
    video.view_count = INT_MAX;
    video.duration = INT_MIN;
    video.rating = 5;
    video.thumbnail_width = 1;
    video.thumbnail_height = -1;
    {
        Corvid_DB db;
        db.add(video_entry(video));
        ASSERT_TRUE(db.save());
    }
    Corvid_DB reread;
    ASSERT_EQ(reread.count(), 1);
    Video_Entry back = video_at(reread, 0);
    EXPECT_EQ(back.id, "");
    EXPECT_EQ(back.published, 0);
    EXPECT_EQ(back.author_uri, "");
    // The int extremes and a negative height survive unchanged in both directions.
    EXPECT_EQ(back.view_count, INT_MAX);
    EXPECT_EQ(back.duration, INT_MIN);
    EXPECT_EQ(back.rating, 5);
    EXPECT_EQ(back.thumbnail_width, 1);
    EXPECT_EQ(back.thumbnail_height, -1);
}

TEST_F(Bookmark_Store, ReadsWhatOthersWrote)
{
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> titles;
    };
    // Element names match regardless of case, and the Bookmark list is found as the root or at any
    // depth; Videos outside it are ignored. Inside a title, the nested unknown element's text "x"
    // is what the reader keeps. A raw space ends a value, and so does a lower-case escape, which
    // leaves "one" and "a".
    const std::vector<Case> cases = {
        {"lower-case names", "<corvid><bookmark><video><title>Low</title></video></bookmark></corvid>", {"Low"}},
        {"mixed-case names", "<CORVID><BookMark><VIDEO><TiTlE>Mixed</TiTlE></VIDEO></BookMark></CORVID>", {"Mixed"}},
        {"the list as root", "<Bookmark><Video><Title>Root</Title></Video></Bookmark>", {"Root"}},
        {"the list deeper down", "<A><B><Bookmark><Video><Title>Deep</Title></Video></Bookmark></B></A>", {"Deep"}},
        {"a publish date",
         "<Bookmark><Video><PublishDate>2007-01-01</PublishDate><Title>Dated</Title></Video></Bookmark>",
         {"Dated"}},
        {"unknown elements in a video",
         "<Bookmark><Video><Rating>9</Rating><Title>Kept<Extra>x</Extra></Title></Video></Bookmark>",
         {"x"}},
        {"entries inside an unknown list element",
         "<Bookmark><Group><Video><Title>Nested</Title></Video></Group><Video><Title>Next</Title></Video></Bookmark>",
         {"Nested", "Next"}},
        {"videos outside the list", "<Corvid><Video><Title>Stray</Title></Video></Corvid>", {}},
        {"a value that stops at a raw space", "<Bookmark><Video><Title>one two</Title></Video></Bookmark>", {"one"}},
        {"a lower-case escape", "<Bookmark><Video><Title>a=3db</Title></Video></Bookmark>", {"a"}},
        {"an entity in a value", "<Bookmark><Video><Title>&lt;&amp;&gt;</Title></Video></Bookmark>", {"<&>"}},
    };
    // Each case overwrites the same file, and a new store reads it on construction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bookmarks(c.body);
        Corvid_DB db;
        EXPECT_EQ(titles(db), c.titles);
    }
}

TEST_F(Bookmark_Store, NumbersAreReadWithinRange)
{
    // The reader takes an optional sign and the digits up to the first other byte. No digits gives
    // 0, and overflow gives INT_MAX or INT_MIN. "=2013" gives 13 because =20 stands for a space,
    // as in the layout test, and that space before 13 is skipped.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},         {"-7", -7},          {"+8", 8},
        {"12abc", 12},      {"abc", 0},          {"", 0},
        {"=2013", 13},      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        write_bookmarks("<Bookmark><Video><ViewCount>" + text + "</ViewCount></Video>"
                        "<Author><Period>" + text + "</Period></Author></Bookmark>");
        Corvid_DB db;
        ASSERT_EQ(db.count(), 2);
        EXPECT_EQ(video_at(db, 0).view_count, number);
        Bookmark_Entry entry;
        Author_Entry author;
        ASSERT_TRUE(db.get(1, &entry) && entry.get_author(&author));
        EXPECT_EQ(author.period, number);
    }
}

TEST_F(Bookmark_Store, LongValuesAreCutBetweenCharacters)
{
    std::string three_byte, two_byte, ampersands, mixed;
    for (int i = 0; i < 1000; ++i) {
        three_byte += "日";
        two_byte += "é";
        ampersands += "&";
        mixed += "&é";
    }
    // The limit holds for the encoded text the reader collects, not for
    // its XML escapes in the file.
    struct Case {
        const char* what;
        std::string value;
        size_t encoded_size;
        size_t written_size;
        size_t kept_bytes;
    };
    // Each non-ASCII byte costs three encoded bytes, so a 日 costs 9. 455 of them make 1365 bytes
    // and 4095 encoded bytes, and a 456th would pass the limit. An é costs 6, so 682 fit in 4092.
    // An "&é" pair costs 7 encoded bytes but 11 written ones (&amp; is five bytes), so 585 pairs
    // fill exactly 4095 and keep 1755 bytes. A '<' costs one encoded byte but four written ones.
    const std::vector<Case> cases = {
        {"three-byte characters", three_byte, 4095, 4095, 1365},
        {"two-byte characters", two_byte, 4092, 4092, 1364},
        {"ampersands", ampersands, 1000, 5000, 1000},
        {"escapes between characters", mixed, 4095, 6435, 1755},
        {"less-than signs", std::string(5000, '<'), 4095, 16380, 4095},
        {"a short value", "short & sweet", 17, 21, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = Corvid_DB::escape_text(c.value);
        EXPECT_EQ(xml_unescaped(written).size(), c.encoded_size);
        EXPECT_EQ(written.size(), c.written_size);

        {
            Corvid_DB db;
            Video_Entry video;
            video.content = c.value;
            db.add(video_entry(video));
            ASSERT_TRUE(db.save());
        }
        // The file holds escape_text's full result, so the writer stores the whole value and the
        // cut happens only when reading.
        EXPECT_EQ(written_value(read_file(file()), "Description"), written);
        Corvid_DB reread;
        ASSERT_EQ(reread.count(), 1);
        const std::string back = video_at(reread, 0).content;
        EXPECT_EQ(back.size(), c.kept_bytes);
        EXPECT_EQ(back, c.value.substr(0, c.kept_bytes));
        EXPECT_TRUE(utf8_is_valid(back));
        // Removing the file lets the next case start from a store that reads nothing.
        ASSERT_TRUE(std::filesystem::remove(file()));
    }
}

TEST_F(Bookmark_Store, AValueReadBackSurvivesEverySave)
{
    // 4095 encoded bytes, as long as the reader takes, full of what XML
    // escapes: each save used to cut the escaped form and lose a little.
    std::string value;
    // "a<b>c&" has no '=' and no non-ASCII bytes, so its encoded length equals its byte length and
    // sits exactly at the limit.
    while (value.size() < BOOKMARK_TEXT_MAX)
        value += "a<b>c&";
    value.resize(BOOKMARK_TEXT_MAX);
    {
        Corvid_DB db;
        Video_Entry video;
        video.title = value;
        db.add(video_entry(video));
        ASSERT_TRUE(db.save());
    }
    const std::string first_file = read_file(file());
    // Each pass reads the file into a new store and saves again; both the value and the file must
    // stay identical.
    for (int save = 0; save < 3; ++save) {
        Corvid_DB db;
        ASSERT_EQ(db.count(), 1);
        EXPECT_EQ(video_at(db, 0).title, value) << "after save " << save;
        ASSERT_TRUE(db.save());
        EXPECT_EQ(read_file(file()), first_file);
    }
}

TEST_F(Bookmark_Store, LongTextInTheFileIsReadUpToTheLimit)
{
    const std::string plain(5000, 'A');
    // After the "x", the limit falls inside the escapes of a character.
    std::string encoded = "x";
    for (int i = 0; i < 1500; ++i)
        encoded += "=E6=97=A5"; // one three-byte character
    write_bookmarks("<Bookmark><Video><Title>" + plain + "</Title><Description>" + encoded
                    + "</Description></Video></Bookmark>");
    Corvid_DB db;
    ASSERT_EQ(db.count(), 1);
    const Video_Entry video = video_at(db, 0);
    EXPECT_EQ(video.title, plain.substr(0, BOOKMARK_TEXT_MAX));
    std::string expected = "x";
    // "x" takes 1 byte of the 4095, which leaves 4094. At 9 bytes per character, 454 characters
    // fit in 4086, and the 8 bytes left hold only part of the next character's escapes, which are
    // dropped.
    for (int i = 0; i < 454; ++i)
        expected += "日";
    EXPECT_EQ(video.content, expected);
}

TEST_F(Bookmark_Store, AMalformedFileIsCopiedAsideBeforeItIsReplaced)
{
    // The file ends inside a closing tag, so only the first video is complete.
    const std::string damaged =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Corvid>\n<Bookmark>\n"
        "\t<Video>\n\t\t<Title>Kept</Title>\n\t</Video>\n"
        "\t<Video>\n\t\t<Title>Lost</Tit";
    ASSERT_TRUE(write_file(file(), damaged));

    testing::internal::CaptureStdout(); // the parse errors' reports
    Corvid_DB db;
    EXPECT_EQ(titles(db), std::vector<std::string>{"Kept"});
    Corvid_DB read_again; // every start reads it, none copies it
    // Reading alone neither copies nor rewrites the damaged file.
    EXPECT_FALSE(path_exists(file() + ".bad"));
    EXPECT_EQ(read_file(file()), damaged);

    db.add(video_entry(titled("New")));
    ASSERT_TRUE(db.save());
    // The first save copies the damaged file to ".bad" before replacing it. The new file holds
    // what was read plus the new entry.
    EXPECT_EQ(read_file(file() + ".bad"), damaged);
    EXPECT_EQ(titles(Corvid_DB()), (std::vector<std::string>{"Kept", "New"}));
    ASSERT_TRUE(db.save());
    EXPECT_FALSE(path_exists(file() + ".bad.1")) << "copied once";

    // An earlier copy is never replaced by a later one.
    const std::string damaged_again = "<Corvid><Bookmark><Video>";
    // With ".bad" already present, the next damaged file goes to ".bad.1" on save.
    ASSERT_TRUE(write_file(file(), damaged_again));
    Corvid_DB again;
    ASSERT_TRUE(again.save());
    // This ends the capture started above; the parse reports are discarded.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(file() + ".bad"), damaged);
    EXPECT_EQ(read_file(file() + ".bad.1"), damaged_again);
}

TEST_F(Bookmark_Store, ParseErrorsAreReportedOnStandardOutput)
{
    write_bookmarks("<Bookmark><Video></Bookmark>");
    testing::internal::CaptureStdout();
    Corvid_DB db;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "mismatched tag at line 2, column 19\n");
}

TEST_F(Bookmark_Store, AFileThatCannotBeReadIsNeverWrittenOver)
{
    // Opening a directory succeeds; reading it fails.
    ASSERT_TRUE(std::filesystem::create_directory(file()));
    ASSERT_TRUE(write_file(file() + "/inside", "kept"));
    Corvid_DB db;
    EXPECT_EQ(db.count(), 0);
    db.add(video_entry(titled("New")));
    // The path could not be read, so save refuses to replace it and makes no ".bad" copy.
    EXPECT_FALSE(db.save());
    EXPECT_EQ(read_file(file() + "/inside"), "kept");
    EXPECT_FALSE(path_exists(file() + ".bad"));
}

TEST_F(Bookmark_Store, AFailedSaveLeavesTheOldFileAsItWas)
{
    {
        Corvid_DB db;
        db.add(video_entry(titled("Old")));
        ASSERT_TRUE(db.save());
    }
    const std::string before = read_file(file());
    Corvid_DB db;
    db.add(video_entry(titled("New")));
    {
        File_Size_Limit limit(16);
        // The save fails while a File_Size_Limit of 16 is in scope.
        EXPECT_FALSE(db.save());
    }
    EXPECT_EQ(read_file(file()), before);
    // Only bookmark.xml remains in the directory: the failed save left no other file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // Once the limit is gone, the same store saves, and a fresh store finds the old entry followed
    // by the new one.
    EXPECT_TRUE(db.save());
    EXPECT_EQ(titles(Corvid_DB()), (std::vector<std::string>{"Old", "New"}));
}
