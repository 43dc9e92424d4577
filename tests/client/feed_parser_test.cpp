/*
 * Tests YouTube_Client's streaming feed parser on small handwritten documents. Each test builds a
 * document from FEED_START and passes it through begin_feed, then feed_xml in blocks, then
 * end_feed. It then compares what a Recording_Listener or a result vector received.
 * parse_in_blocks captures stdout around the whole run, so any parse error report ends up in
 * printed. Together the tests fix the reading rules: case-insensitive ASCII names with literal
 * prefixes, the narrowest thumbnail, duration and rating conversions, clamped integers, long text
 * cut on a character boundary, and what survives a malformed or cut-off document.
 */
#include "client/youtube_client.h"
#include "tests/client/recording_listener.h"
#include "tests/support/video_entries.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// calls holds the listener's lines in arrival order, such as "total 1234", "start 51" and "entry "
// followed by the id. That id may be empty, as in "entry ".
struct Parse_Result {
    std::vector<std::string> calls;
    std::vector<Video_Entry> entries;
    std::string printed;
};

// Feeds `document` to a fresh client's parser in blocks of `block_size`
// bytes, as a transfer hands them over.
Parse_Result parse_in_blocks(const std::string& document, size_t block_size)
{
    YouTube_Client client;
    Recording_Listener listener;
    Parse_Result result;
    testing::internal::CaptureStdout();
    // Passing no result list means only the listener collects entries.
    EXPECT_TRUE(client.begin_feed(&listener, nullptr));
    for (size_t pos = 0; pos < document.size(); pos += block_size) {
        size_t length = std::min(block_size, document.size() - pos);
        // Each block must be accepted in full, so the returned byte count must equal the block
        // length.
        EXPECT_EQ(client.feed_xml(document.data() + pos, length), length);
    }
    client.end_feed();
    result.printed = testing::internal::GetCapturedStdout();
    result.calls = listener.calls();
    result.entries = listener.entries();
    return result;
}

class Feed_Parser : public testing::Test {
protected:
    // Published times are read as local standard time.
    void SetUp() override
    {
        // setenv must come before tzset, because tzset is what makes the C library read TZ again.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

// Declares the namespace prefixes the parser's names are written with. Each test appends its own
// body and the closing feed tag.
const std::string FEED_START =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/'"
    " xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/'"
    " xmlns:gd='http://schemas.google.com/g/2005' xmlns:yt='http://gdata.youtube.com/schemas/2007'"
    " xmlns:app='http://www.w3.org/2007/app'>";

// The feed-level title and author must not reach any entry, and itemsPerPage produces no call. The
// second entry uses upper- and mixed-case names, an impossible day, three Flash contents and two
// thumbnails of equal width, with its author placed after the media group. The third entry has a
// pre-epoch time, a title nested in another element, html content containing a child element, a
// thumbnail with no width, a rating with no average and a view count past the int range.
const std::string RICH_FEED = FEED_START +
    "<title>Feed title</title><author><name>Feed author</name></author>\n"
    "<openSearch:totalResults>1234</openSearch:totalResults>\n"
    "<openSearch:startIndex>51</openSearch:startIndex>\n"
    "<openSearch:itemsPerPage>50</openSearch:itemsPerPage>\n"
    "<entry>\n"
    " <id>tag:one</id>\n"
    " <published>2008-07-15T10:20:30.000Z</published>\n"
    " <title>Caf&#233; &amp; &lt;more&gt; \xE2\x82\xAC</title>\n"
    " <content type='text'>Line one\nLine two</content>\n"
    " <author><name>alice</name><uri>http://gdata.example/users/alice</uri></author>\n"
    " <media:group>\n"
    "  <media:content url='http://www.example/v/one' type='application/x-shockwave-flash' duration='199'/>\n"
    "  <media:content url='rtsp://example/one.3gp' type='video/3gpp' duration='12'/>\n"
    "  <media:thumbnail url='http://i/1.jpg' height='90' width='120'/>\n"
    "  <media:thumbnail url='http://i/2.jpg' height='240' width='320'/>\n"
    "  <media:thumbnail url='http://i/3.jpg' height='72' width='90'/>\n"
    "  <yt:duration seconds='200'/>\n"
    " </media:group>\n"
    " <gd:rating average='4.35' max='5' min='1' numRaters='10'/>\n"
    " <yt:statistics favoriteCount='3' viewCount='98765'/>\n"
    "</entry>\n"
    "<ENTRY><ID>tag:two</ID><Published>2008-02-30T00:00:00.000Z</Published><TITLE>Two</TITLE>"
    "<Media:Group>"
    "<MEDIA:CONTENT URL='http://www.example/v/two' TYPE='application/x-shockwave-flash' DURATION='61'/>"
    "<media:content url='http://www.example/v/wrong' type='Application/X-Shockwave-Flash' duration='5'/>"
    "<MEDIA:THUMBNAIL URL='http://i/a.jpg' HEIGHT='90' WIDTH='120'/>"
    "<media:thumbnail url='http://i/b.jpg' height='91' width='120'/>"
    "<media:content url='http://www.example/v/two-last' type='application/x-shockwave-flash' duration='62'/>"
    "</Media:Group>"
    "<GD:RATING AVERAGE='3.1'/><YT:STATISTICS VIEWCOUNT='7'/>"
    "<Author><Name>Bob</Name><URI>u2</URI></Author>"
    "</ENTRY>\n"
    "<entry><id>tag:three</id><published>1969-12-31T23:59:59.000Z</published>"
    "<app:control><title>Nested</title></app:control>"
    "<content type='html'>before<b>bold</b> after</content>"
    "<media:group>"
    "<media:thumbnail url='http://i/none.jpg'/>"
    "<media:thumbnail url='http://i/c.jpg' height='45' width='60'/>"
    "<yt:duration seconds='200'/>"
    "</media:group>"
    "<gd:rating min='1' max='5'/><yt:statistics viewCount='99999999999'/>"
    "</entry>\n"
    "</feed>";

// Returns describe strings instead of entries so that a mismatch prints readably in the test
// output.
std::vector<std::string> rich_feed_entries()
{
    // Entities in the title are decoded. Only the Flash content supplies the address, not the 3gpp
    // one. The rating 4.35 becomes 434 because the scaled value is truncated. The narrowest
    // thumbnail here is 90 wide and 72 high.
    const Video_Entry one = filled_video(
        "tag:one",
        1216117230, // 2008-07-15 10:20:30
        "Caf\xC3\xA9 & <more> \xE2\x82\xAC", "alice", "http://gdata.example/users/alice",
        "http://www.example/v/one", "Line one\nLine two",
        200, // yt:duration replaces the Flash duration
        "http://i/3.jpg", 90, 72, 98765, 434);
    // The last Flash content wins, giving two-last with duration 62. Of the two thumbnails 120
    // wide, the first (a.jpg, height 90) is kept. The rating 3.1 becomes 309.
    const Video_Entry two = filled_video(
        "tag:two",
        1204329600, // 30 February rolls over to 1 March 2008
        "Two", "Bob", "u2", "http://www.example/v/two-last", "", 62, "http://i/a.jpg", 120, 90, 7,
        309);
    // A time before the epoch reads as 0. With no Flash content, the address is empty and the
    // duration is 0 despite yt:duration. Text ahead of the nested bold element is dropped, leaving
    // "bold after". The widthless none.jpg gives way to c.jpg. The rating is 0 and the view count
    // clamps to INT_MAX.
    const Video_Entry three = filled_video("tag:three", 0, "Nested", "", "", "", "bold after", 0,
                                           "http://i/c.jpg", 60, 45, INT_MAX, 0);
    return describe({one, two, three});
}

TEST_F(Feed_Parser, ReadsRichFeedTheSameInAnyBlockSize)
{
    const std::vector<std::string> expected_calls = {
        "total 1234", "start 51", "entry tag:one", "entry tag:two", "entry tag:three"};
    // Blocks as small as one byte split names, entities and multi-byte text across feed_xml calls,
    // and the result must not change.
    for (size_t block_size : {RICH_FEED.size(), size_t(7), size_t(1)}) {
        SCOPED_TRACE(block_size);
        Parse_Result result = parse_in_blocks(RICH_FEED, block_size);
        EXPECT_EQ(result.calls, expected_calls);
        EXPECT_EQ(describe(result.entries), rich_feed_entries());
        EXPECT_EQ(result.printed, "");
    }
}

TEST_F(Feed_Parser, FillsResultListWithoutListener)
{
    YouTube_Client client;
    // begin_feed does not clear the list, so the three entries land after this default one, making
    // four.
    std::vector<Video_Entry> results(1); // kept: entries are appended
    ASSERT_TRUE(client.begin_feed(nullptr, &results));
    client.feed_xml(RICH_FEED.data(), RICH_FEED.size());
    client.end_feed();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(describe(results[0]), describe(Video_Entry()));
    EXPECT_EQ(describe({results.begin() + 1, results.end()}), rich_feed_entries());
    // The totals stay readable from the client after end_feed even when no listener was given.
    EXPECT_EQ(client.get_total_results(), 1234);
    EXPECT_EQ(client.get_start_index(), 51);
}

// The narrowest thumbnail is kept, of equal widths the first, and one
// without a width only until another comes.
TEST_F(Feed_Parser, KeepsNarrowestThumbnail)
{
    const struct {
        std::vector<int> widths; // -1: no width attribute
        // Each thumbnail's height is its index plus one, so the kept height identifies which
        // thumbnail was kept.
        int kept;                // index of the thumbnail kept
    } cases[] = {
        {{120, 320, 90}, 2},
        {{120, 120}, 0},
        {{-1, 120}, 1},
        {{0, 320}, 1},
        {{320, -1}, 1}, // no width counts as 0, the narrowest
        {{-1}, 0},
    };
    for (const auto& c : cases) {
        std::string document = FEED_START + "<entry><media:group>";
        for (size_t i = 0; i < c.widths.size(); ++i) {
            document += "<media:thumbnail url='t" + std::to_string(i) + "' height='" + std::to_string(i + 1)
                + "'";
            if (c.widths[i] >= 0)
                document += " width='" + std::to_string(c.widths[i]) + "'";
            document += "/>";
        }
        document += "</media:group></entry></feed>";
        Parse_Result result = parse_in_blocks(document, document.size());
        ASSERT_EQ(result.entries.size(), 1u);
        const Video_Entry& entry = result.entries[0];
        SCOPED_TRACE(describe(entry));
        EXPECT_EQ(entry.thumbnail_url, "t" + std::to_string(c.kept));
        // A missing width reads as 0, so the expected width is clamped up from -1 to 0.
        EXPECT_EQ(entry.thumbnail_width, std::max(c.widths[c.kept], 0));
        EXPECT_EQ(entry.thumbnail_height, c.kept + 1);
    }
}

TEST_F(Feed_Parser, ReadsDurationAndRatingByTheirRules)
{
    // These cases fix the duration rules. yt:duration counts only after a Flash content that has a
    // duration, so the first and fourth cases give 0. A yt:duration without seconds zeroes the
    // duration, as in the third case. A type with a trailing space is not Flash, so the fifth case
    // leaves both address and duration empty.
    const struct {
        const char* group;
        const char* rating;
        int duration;
        const char* video_url;
        int expected_rating;
    } cases[] = {
        {"<yt:duration seconds='200'/>", "<gd:rating average='4.35'/>", 0, "", 434},
        {"<media:content url='f' type='application/x-shockwave-flash' duration='199'/>"
         "<yt:duration seconds='200'/>",
         "<gd:rating average='5'/>", 200, "f", 500},
        {"<media:content url='f' type='application/x-shockwave-flash' duration='199'/>"
         "<yt:duration/>",
         "<gd:rating average='4.5'/>", 0, "f", 450},
        {"<media:content url='f' type='application/x-shockwave-flash'/>"
         "<yt:duration seconds='200'/>",
         "<gd:rating average='3.1'/>", 0, "f", 309},
        {"<media:content url='g' type='application/x-shockwave-flash ' duration='9'/>", "<gd:rating/>",
         0, "", 0},
        {"", "<gd:rating average=' 2.675xyz'/>", 0, "", 267},
        {"", "<gd:rating average='1e300'/>", 0, "", INT_MAX},
        {"", "<gd:rating average='-1e300'/>", 0, "", INT_MIN},
        {"", "<gd:rating average='nan'/>", 0, "", 0},
        {"", "<gd:rating average='1e999'/>", 0, "", 0},
        {"", "<gd:rating average='+-4'/>", 0, "", 0},
        {"", "<gd:rating average='-4'/>", 0, "", -400},
    };
    for (const auto& c : cases) {
        std::string document = FEED_START + "<entry><media:group>" + c.group + "</media:group>"
            + c.rating + "</entry></feed>";
        SCOPED_TRACE(document);
        // Each case is a complete one-entry document fed as a single block.
        Parse_Result result = parse_in_blocks(document, document.size());
        ASSERT_EQ(result.entries.size(), 1u);
        EXPECT_EQ(result.entries[0].duration, c.duration);
        EXPECT_EQ(result.entries[0].video_url, c.video_url);
        // The rating is the average times 100, truncated: 2.675 gives 267 even with a leading
        // space and trailing junk. Finite values past the int range clamp to INT_MAX or INT_MIN.
        // nan, a value beyond double range such as 1e999, and a doubled sign all give 0.
        EXPECT_EQ(result.entries[0].rating, c.expected_rating);
    }
}

TEST_F(Feed_Parser, ReadsNumbersWithinTheirRange)
{
    // Integers read like strtol: leading spaces, an optional sign and trailing junk are accepted.
    // No digits gives 0, and values past the int range clamp to INT_MAX or INT_MIN.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},         {"  -17abc", -17},  {"+8", 8},
        {"", 0},            {"x1", 0},          {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes into both totalResults and viewCount, so both readings must follow
        // the same rules.
        std::string document = FEED_START + "<openSearch:totalResults>" + c.text
            + "</openSearch:totalResults><entry><yt:statistics viewCount='" + c.text
            + "'/></entry></feed>";
        Parse_Result result = parse_in_blocks(document, document.size());
        ASSERT_EQ(result.entries.size(), 1u);
        EXPECT_EQ(result.entries[0].view_count, c.expected);
        // The first call is always the total, since totalResults comes before the entry.
        EXPECT_EQ(result.calls.front(), "total " + std::to_string(c.expected));
    }
}

TEST_F(Feed_Parser, NamesDifferingOnlyInPrefixAreNotRecognised)
{
    // Names are matched by their prefix as written, not by namespace. os:totalResults is ignored,
    // while the upper-case OPENSEARCH:STARTINDEX matches. Neither atom:title nor media:title
    // counts as the entry's title.
    std::string document = FEED_START
        + "<os:totalResults xmlns:os='x'>9</os:totalResults>"
          "<OPENSEARCH:STARTINDEX>3</OPENSEARCH:STARTINDEX>"
          "<entry><atom:title xmlns:atom='y'>no</atom:title><media:title>no</media:title></entry>"
          "</feed>";
    // Five-byte blocks also split these prefixed names across calls.
    Parse_Result result = parse_in_blocks(document, 5);
    EXPECT_EQ(result.calls, (std::vector<std::string>{"start 3", "entry "}));
    EXPECT_EQ(result.entries.at(0).title, "");
}

// Names are compared byte by byte for ASCII letters only: a locale whose
// case rules differ (the Turkish dotless i) changes nothing.
TEST_F(Feed_Parser, IgnoresOnlyAsciiCaseWhateverTheLocale)
{
    // The string setlocale returns may be overwritten by the next setlocale call, so it is copied
    // into saved first.
    const char* old_locale = setlocale(LC_ALL, nullptr);
    std::string saved = old_locale ? old_locale : "C";
    // In this locale toupper('i') is not 'I' (scripts/deps generates it).
    const bool turkish = setlocale(LC_ALL, "tr_TR.ISO-8859-9") || setlocale(LC_ALL, "tr_TR");
    std::string document = FEED_START
        + "<ENTRY><ID>i</ID><TITLE>t</TITLE><YT:STATISTICS VIEWCOUNT='5'/></ENTRY>"
          "<entry><\xC4\xB0\x64>not an id</\xC4\xB0\x64></entry></feed>";
    Parse_Result result = parse_in_blocks(document, document.size());
    // The locale is restored before any ASSERT, so an early return cannot leave the Turkish locale
    // in place for later tests.
    setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(turkish) << "the Turkish locale is not installed";
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].id, "i");
    EXPECT_EQ(result.entries[0].title, "t");
    EXPECT_EQ(result.entries[0].view_count, 5);
    // The second entry's element name must not match id, so its text never becomes the id.
    EXPECT_EQ(result.entries[1].id, "");
}

TEST_F(Feed_Parser, CutsLongTextOnCharacterBoundary)
{
    // The cases pin TEXT_CAPACITY at 8195 bytes, since 8195 bytes are kept whole. A two-byte
    // sequence that would end past the capacity is dropped entirely: 8194 plus 2 bytes would be
    // 8196, so the sequence goes, while 8193 plus 2 bytes fits exactly.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string(10000, 'a'), std::string(YouTube_Client::TEXT_CAPACITY, 'a')},
        {std::string(8194, 'b') + "\xC3\xA9" + "cc", std::string(8194, 'b')},
        {std::string(8193, 'c') + "\xC3\xA9" + "dd", std::string(8193, 'c') + "\xC3\xA9"},
        {std::string(8195, 'e'), std::string(8195, 'e')},
    };
    for (const auto& c : cases) {
        // The same text goes into content and title, so both fields obey the same capacity.
        std::string document = FEED_START + "<entry><content>" + c.text + "</content><title>" + c.text
            + "</title></entry></feed>";
        // The 7-byte and 4096-byte blocks split the long text, and in some cases the two-byte
        // sequence, across feed_xml calls.
        for (size_t block_size : {document.size(), size_t(7), size_t(4096)}) {
            SCOPED_TRACE(block_size);
            Parse_Result result = parse_in_blocks(document, block_size);
            ASSERT_EQ(result.entries.size(), 1u);
            EXPECT_EQ(result.entries[0].content, c.expected);
            EXPECT_EQ(result.entries[0].title, c.expected);
        }
    }
}

TEST_F(Feed_Parser, MalformedDocumentKeepsWhatCameBeforeTheFault)
{
    // The broken entry closes with the entry tag while its title is still open, which makes the
    // document malformed from that point.
    std::string document = FEED_START
        + "<openSearch:totalResults>2</openSearch:totalResults>"
          "<entry><id>good</id></entry>\n"
          "<entry><id>broken</id><title>x</entry>\n"
          "<entry><id>after</id></entry></feed>";
    Parse_Result whole = parse_in_blocks(document, document.size());
    // Only the entry completed before the fault is handed over. Neither the broken entry nor the
    // one after it arrives.
    EXPECT_EQ(whole.calls, (std::vector<std::string>{"total 2", "entry good"}));
    EXPECT_EQ(whole.printed, "mismatched tag at line 2, column 32\n");

    // From the block that meets the fault on, every block reports it.
    YouTube_Client client;
    Recording_Listener listener;
    ASSERT_TRUE(client.begin_feed(&listener, nullptr));
    std::vector<bool> reported;
    // Here stdout is captured separately for each 10-byte block, so it shows which feed_xml calls
    // print the report.
    for (size_t pos = 0; pos < document.size(); pos += 10) {
        testing::internal::CaptureStdout();
        client.feed_xml(document.data() + pos, std::min<size_t>(10, document.size() - pos));
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(printed.empty() || printed.find("mismatched tag at line 2") == 0) << printed;
        reported.push_back(!printed.empty());
    }
    client.end_feed();
    auto first_report = std::find(reported.begin(), reported.end(), true);
    ASSERT_NE(first_report, reported.end());
    // The fault is not in the last block, so at least two blocks must report it. This shows the
    // client repeats the stored error on every later call.
    EXPECT_GE(reported.end() - first_report, 2);
    EXPECT_TRUE(std::all_of(first_report, reported.end(), [](bool r) { return r; }));
    // Feeding in 10-byte blocks must hand the listener exactly what the whole-document run handed
    // over.
    EXPECT_EQ(listener.calls(), whole.calls);
}

TEST_F(Feed_Parser, DocumentCutInsideThirdEntryHandsOverTwo)
{
    size_t third = RICH_FEED.find("<entry><id>tag:three");
    std::string cut = RICH_FEED.substr(0, third + 40);
    for (size_t block_size : {cut.size(), size_t(7)}) {
        // Forty bytes into the third entry its end tag never arrives, so only two entries reach
        // the listener.
        Parse_Result result = parse_in_blocks(cut, block_size);
        EXPECT_EQ(result.calls, (std::vector<std::string>{"total 1234", "start 51", "entry tag:one",
                                                          "entry tag:two"}));
        EXPECT_EQ(result.printed, ""); // the unfinished document is not reported
    }
}

TEST_F(Feed_Parser, ListenerGetsTheWorkingEntryClearedAfterwards)
{
    YouTube_Client client;
    Recording_Listener listener;
    const Video_Entry* held = nullptr;
    std::string id_during_call;
    // The hook keeps the entry's address and copies its id while the call is still in progress.
    listener.entry_hook = [&](const Video_Entry& entry) {
        held = &entry;
        id_during_call = entry.id;
    };
    ASSERT_TRUE(client.begin_feed(&listener, nullptr));
    client.feed_xml(RICH_FEED.data(), RICH_FEED.size());
    client.end_feed();
    ASSERT_NE(held, nullptr);
    // tag:three is the last entry delivered, so the saved address belongs to that call.
    EXPECT_EQ(id_during_call, "tag:three");
    // The listener receives the client's working entry, which is cleared after the call returns. A
    // listener must therefore copy anything it needs during the call.
    EXPECT_EQ(describe(*held), describe(Video_Entry()));
}

TEST_F(Feed_Parser, KeepsTotalsOfThePreviousDocument)
{
    YouTube_Client client;
    // A fresh client reports 0 before any document has been read.
    EXPECT_EQ(client.get_total_results(), 0);
    std::vector<Video_Entry> results;
    ASSERT_TRUE(client.begin_feed(nullptr, &results));
    client.feed_xml(RICH_FEED.data(), RICH_FEED.size());
    client.end_feed();
    std::string without_totals = FEED_START + "<entry><id>x</id></entry></feed>";
    ASSERT_TRUE(client.begin_feed(nullptr, &results));
    client.feed_xml(without_totals.data(), without_totals.size());
    client.end_feed();
    // The second document has no totals, and begin_feed does not reset them, so the first
    // document's values remain.
    EXPECT_EQ(client.get_total_results(), 1234);
    EXPECT_EQ(client.get_start_index(), 51);
    // The result list is never cleared between documents, so it holds three entries plus one.
    EXPECT_EQ(results.size(), 4u);
}

} // namespace
