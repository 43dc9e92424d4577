// Documents the service really sent, read in place. The expected values
// were read off the documents by hand.

#include "client/youtube_client.h"
#include "tests/client/recording_listener.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_entries.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>

namespace {

// CORVID_FEEDS_DIR must expand to a string literal so it joins this one. The trailing slash lets
// each case's file name be appended directly.
const std::string FEEDS = CORVID_FEEDS_DIR "/";

// One recorded document with its expected total, start index and entry count. Only the positions
// in checked are compared field by field. Every other entry is checked only for a non-empty id and
// title and a positive published time.
struct Document_Case {
    const char* file;
    int total;       // -1: no total-results element is read
    int start;       // -1: no start-index element is read
    // Number of entries the listener must receive. It is also the number of calls expected after
    // the total and start calls.
    size_t entries;
    // Each key must be below entries, because entries[position] is indexed with no bounds check
    // once the size has been asserted.
    std::map<size_t, Video_Entry> checked; // entries by position
};

// Content is always passed as empty, so any entry checked through this helper must parse with no
// content. Width and height are fixed to 120 and 90 in that order.
Video_Entry make_entry(const char* id, int32_t published, const char* title, const char* author_name,
                       const char* author_uri, const char* video_url, int32_t duration,
                       const char* thumbnail_url, int32_t view_count, int32_t rating)
{
    // Every checked entry's narrowest thumbnail is the 120x90 default.
    return filled_video(id, published, title, author_name, author_uri, video_url, "", duration,
                        thumbnail_url, 120, 90, view_count, rating);
}

std::vector<Document_Case> document_cases()
{
    // The uploads document still yields a total of 0 and a start of 1 even though it has no
    // entries. The lone entry document yields no calls at all.
    return {
        {"search-2011.xml", 9033, 1, 25, {}},
        {"search-penguin-p1-2012.xml", 1000000, 1, 25,
         {{0, make_entry("tag:youtube.com,2008:video:YMSIzoKUbhM", 1202679376, "Pablo Penguin",
                         "Susie Guinn", "http://gdata.youtube.com/feeds/api/users/kream619",
                         "", 0, // no Flash content: neither address nor length
                         "http://i.ytimg.com/vi/YMSIzoKUbhM/default.jpg", 272553, 427)},
          {24, make_entry("tag:youtube.com,2008:video:jtdEKIsnEkM", 1318560166,
                          "Zombie in a Penguin Suit", "Our Dreams and Nightmares Guide Us Daily LLC",
                          "http://gdata.youtube.com/feeds/api/users/zombieinapenguinsuit",
                          "http://www.youtube.com/v/jtdEKIsnEkM?version=3&f=videos&d="
                          "Af_sMkfuv5bHKDHIEIvKuwwO88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                          443, "http://i.ytimg.com/vi/jtdEKIsnEkM/default.jpg", 1770300, 490)}}},
        {"search-penguin-p2-2012.xml", 1000000, 26, 25,
         {{0, make_entry("tag:youtube.com,2008:video:5RI8hFUgpq4", 1355689867,
                         "A coward penguin tries diving", "Marcus Anvegård",
                         "http://gdata.youtube.com/feeds/api/users/anvegard",
                         "http://www.youtube.com/v/5RI8hFUgpq4?version=3&f=videos&d="
                         "Af_sMkfuv5bHKDHIEIvKuwwO88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         104, "http://i.ytimg.com/vi/5RI8hFUgpq4/default.jpg", 391557, 496)}}},
        {"search-cyrillic-2012.xml", 1789, 1, 25,
         {{0, make_entry("tag:youtube.com,2008:video:9QRAJQMpgeI", 1305655827,
                         "Спят усталые игрушки",
                         "Levan Dobadzishvili", "http://gdata.youtube.com/feeds/api/users/lemano86",
                         "http://www.youtube.com/v/9QRAJQMpgeI?version=3&f=videos&d="
                         "Af_sMkfuv5bHKDHIEIvKuwwO88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         141, "http://i.ytimg.com/vi/9QRAJQMpgeI/default.jpg", 993102, 449)}}},
        {"standardfeed-most_viewed-2012.xml", 84, 1, 25,
         {{0, make_entry("tag:youtube.com,2008:video:_OBlgSz8sSM", 1179865764,
                         "Charlie bit my finger - again !", "HDCYT",
                         "http://gdata.youtube.com/feeds/api/users/HDCYT",
                         "http://www.youtube.com/v/_OBlgSz8sSM?version=3&f=standard&d="
                         "Af_sMkfuv5bHKDHIEIvKuwwO88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         56, "http://i.ytimg.com/vi/_OBlgSz8sSM/default.jpg", 472988792, 450)}}},
        {"standardfeed-top_rated-2013.xml", 156, 1, 25,
         {{0, make_entry("tag:youtube.com,2008:video:9bZkp7q19f0", 1342338392,
                         "PSY - GANGNAM STYLE (강남스타일) M/V",
                         "officialpsy", "https://gdata.youtube.com/feeds/api/users/officialpsy",
                         "https://www.youtube.com/v/9bZkp7q19f0?version=3&f=standard&d="
                         "ARK7_SyB_5iKQvGvwsk-0D4O88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         253, "https://i1.ytimg.com/vi/9bZkp7q19f0/default.jpg", 1719655194, 460)},
          {24, make_entry("tag:youtube.com,2008:video:kYtGl1dX5qI", 1354157408,
                          "will.i.am - Scream & Shout ft. Britney Spears", "williamVEVO",
                          "https://gdata.youtube.com/feeds/api/users/williamVEVO",
                          "https://www.youtube.com/v/kYtGl1dX5qI?version=3&f=standard&d="
                          "ARK7_SyB_5iKQvGvwsk-0D4O88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                          292, "https://i1.ytimg.com/vi/kYtGl1dX5qI/default.jpg", 269145620,
                          459)}}},
        {"related-2013.xml", 7, 1, 7,
         {{0, make_entry("tag:youtube.com,2008:video:4lyUNs7eNhs", 1314198486,
                         "Escape From City 17 - Part Two", "PurchaseBrothers",
                         "https://gdata.youtube.com/feeds/api/users/PurchaseBrothers",
                         "https://www.youtube.com/v/4lyUNs7eNhs?version=3&f=related&d="
                         "ARK7_SyB_5iKQvGvwsk-0D4O88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         868, "https://i.ytimg.com/vi/4lyUNs7eNhs/default.jpg", 1067779, 492)},
          {6, make_entry("tag:youtube.com,2008:video:IEpK6OQ59vQ", 1375105887,
                         "Հարազատ թշնամի Սերիա 80",
                         "Armenia TV", "https://gdata.youtube.com/feeds/api/users/ArmeniaTVMain",
                         "https://www.youtube.com/v/IEpK6OQ59vQ?version=3&f=related&d="
                         "ARK7_SyB_5iKQvGvwsk-0D4O88HsQjpE1a8d1GxQnGDm&app=youtube_gdata",
                         2270, "https://i.ytimg.com/vi/IEpK6OQ59vQ/default.jpg", 61271, 266)}}},
        {"uploads-liz-2012.xml", 0, 1, 0, {}},
        // A lone entry document, not a feed: only a feed is read.
        {"entry-2011.xml", -1, -1, 0, {}},
    };
}

class Feed_Documents : public testing::Test {
protected:
    // The parser reads published times as local time, so TZ must be UTC0 for the expected seconds
    // to match. tzset makes the C library read the new TZ. The variable stays set for the rest of
    // the process.
    void SetUp() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

// Unlike parse_in_blocks in the parser tests, this ignores feed_xml's return value. The last block
// is shortened by std::min: a 20-byte document in blocks of 7 is fed as 7, 7 and 6 bytes.
std::vector<std::string> parse_file(const std::string& document, size_t block_size,
                                    std::vector<Video_Entry>& entries, std::string& printed)
{
    YouTube_Client client;
    Recording_Listener listener;
    // Capture starts before begin_feed, so any error report printed during the run lands in
    // printed. It must be paired with GetCapturedStdout below.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(client.begin_feed(&listener, nullptr));
    for (size_t pos = 0; pos < document.size(); pos += block_size)
        client.feed_xml(document.data() + pos, std::min(block_size, document.size() - pos));
    client.end_feed();
    printed = testing::internal::GetCapturedStdout();
    // Entries are copied out before the listener is destroyed on return.
    entries = listener.entries();
    return listener.calls();
}

TEST_F(Feed_Documents, YieldTotalsStartAndEntries)
{
    for (const Document_Case& c : document_cases()) {
        SCOPED_TRACE(c.file);
        std::string document = read_file(FEEDS + c.file);
        ASSERT_FALSE(document.empty());
        std::vector<Video_Entry> whole_entries;
        std::vector<std::string> whole_calls;
        // The whole-document size comes first, so its calls and entries become the reference that
        // the 16384-byte and 7-byte runs must reproduce.
        for (size_t block_size : {document.size(), size_t(16384), size_t(7)}) {
            SCOPED_TRACE(block_size);
            std::vector<Video_Entry> entries;
            std::string printed;
            std::vector<std::string> calls = parse_file(document, block_size, entries, printed);
            // No recorded document may produce an error report.
            EXPECT_EQ(printed, "");
            std::vector<std::string> expected_start;
            if (c.total >= 0)
                expected_start.push_back("total " + std::to_string(c.total));
            if (c.start >= 0)
                expected_start.push_back("start " + std::to_string(c.start));
            // Calls are the total and start lines followed by one line per entry. This is an
            // ASSERT so the slice on the next line never runs past the end.
            ASSERT_EQ(calls.size(), expected_start.size() + c.entries);
            EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected_start.size()),
                      expected_start);
            ASSERT_EQ(entries.size(), c.entries);
            for (const auto& [position, expected] : c.checked) {
                SCOPED_TRACE(position);
                EXPECT_EQ(describe(entries[position]), describe(expected));
            }
            for (const Video_Entry& entry : entries) {
                EXPECT_FALSE(entry.id.empty());
                EXPECT_GT(entry.published, 0);
                EXPECT_FALSE(entry.title.empty());
            }
            // Equality with the document size marks the first iteration, the only one that stores
            // the reference results.
            if (block_size == document.size()) {
                whole_entries = entries;
                whole_calls = calls;
            } else {
                EXPECT_EQ(calls, whole_calls);
                EXPECT_EQ(describe(entries), describe(whole_entries));
            }
        }
    }
}

// The older document form: text content with markup escaped, Flash address
// without the version parameters, thumbnails widest first.
TEST_F(Feed_Documents, ReadsOlderSearchDocument)
{
    // The older document is read in 16384-byte blocks only. The block-size comparison is already
    // covered by YieldTotalsStartAndEntries.
    std::vector<Video_Entry> entries;
    std::string printed;
    parse_file(read_file(FEEDS + "search-2011.xml"), 16384, entries, printed);
    ASSERT_EQ(entries.size(), 25u);
    Video_Entry first = entries[0];
    // rfind with position 0 can match only at the start, so this is a starts-with check.
    EXPECT_EQ(first.content.rfind("English: do-do-do-oo, yeah-yeah-yeah-yeah We wonder", 0), 0u);
    // Escaped markup arrives as text; 1519 bytes with four 4-byte entities.
    EXPECT_EQ(first.content.size(), 1507u);
    const std::string ending = "ska ni få se Kom <b>...</b>";
    // The ending keeps literal markup, which shows that escaped markup is stored as text rather
    // than parsed as elements.
    EXPECT_EQ(first.content.substr(first.content.size() - ending.size()), ending);
    // Content is cleared so the remaining fields can be compared against make_entry, which always
    // sets empty content.
    first.content.clear();
    // In this older form the id is the feed address rather than a tag. The narrowest thumbnail,
    // 1.jpg at 120x90, is kept even though it is not listed first.
    EXPECT_EQ(describe(first),
              describe(make_entry("http://gdata.youtube.com/feeds/api/videos/J_DV9b0x7v4", 1178576121,
                                  "CaramellDansen (Full Version + Lyrics)", "DrunkenVuko",
                                  "http://gdata.youtube.com/feeds/api/users/drunkenvuko",
                                  "http://www.youtube.com/v/J_DV9b0x7v4?f=videos&app=youtube_gdata",
                                  176, "http://i.ytimg.com/vi/J_DV9b0x7v4/1.jpg", 2128554, 477)));
}

} // namespace
