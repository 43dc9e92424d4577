/*
 * Tests the search feed: paging and its edges, orders applied to the whole result before paging,
 * the catalogue order when no order is asked for, and title matching without regard to case in
 * several scripts. The penguin searches are used where counts matter, since these tests expect
 * exactly 60 matches. Titles are unescaped before they are compared, and folding uses the
 * service's own fold_case, so the test and the search fold case alike.
 */
#include "service/case_fold.h"
#include "tests/service/service_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// Collects each entry's title with XML escapes undone, so Cats &amp; Dogs compares as Cats & Dogs.
std::vector<std::string> titles_of(const std::string& feed)
{
    std::vector<std::string> titles;
    for (const std::string& entry : feed_entries(feed))
        titles.push_back(xml_unescape(element_text(entry, "title")));
    return titles;
}

// True when part occurs in text once both are case-folded, so Penguin and PENGUIN both contain
// penguin.
bool contains_folded(const std::string& text, const std::string& part)
{
    return fold_case(text).find(fold_case(part)) != std::string::npos;
}

} // namespace

using Service_Search = Service_Test;

TEST_F(Service_Search, PagesOfFiftyCarryTheTotalAndTheirStartIndex)
{
    Fetch_Result first = get("/feeds/api/videos?vq=penguin&start-index=1&format=5&max-results=50");
    ASSERT_EQ(first.code, CURLE_OK);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.content_type, "application/atom+xml; charset=UTF-8");
    // totalResults counts the whole result, not the page: it is 60 on both pages, while the pages
    // hold 50 and 10 entries.
    EXPECT_EQ(element_text(first.body, "openSearch:totalResults"), "60");
    EXPECT_EQ(element_text(first.body, "openSearch:startIndex"), "1");
    std::vector<std::string> first_titles = titles_of(first.body);
    ASSERT_EQ(first_titles.size(), 50u);

    Fetch_Result second = get("/feeds/api/videos?vq=penguin&start-index=51&format=5&max-results=50");
    EXPECT_EQ(element_text(second.body, "openSearch:totalResults"), "60");
    EXPECT_EQ(element_text(second.body, "openSearch:startIndex"), "51");
    std::vector<std::string> second_titles = titles_of(second.body);
    ASSERT_EQ(second_titles.size(), 10u);

    // A set drops duplicates: 50 + 10 titles give 60 only when no title appears twice across the
    // two pages.
    std::set<std::string> all(first_titles.begin(), first_titles.end());
    all.insert(second_titles.begin(), second_titles.end());
    EXPECT_EQ(all.size(), 60u) << "the pages overlap";
    for (const std::string& title : all)
        EXPECT_TRUE(contains_folded(title, "penguin")) << title;
}

TEST_F(Service_Search, PagingEdges)
{
    // Each query with the status and entry count it must get. A start past the end gives an empty
    // page, and a start below 1, a max-results that is not a number or an unknown order is refused
    // with 400.
    struct Case {
        const char* query;
        long status;
        size_t entries;
    } cases[] = {
        {"vq=penguin&start-index=1000", 200, 0},
        {"vq=penguin&max-results=80", 200, 50}, // capped
        {"vq=penguin&max-results=0", 200, 0},
        {"vq=penguin", 200, 25},                // the service's own page size
        {"vq=penguin&start-index=0", 400, 0},
        {"vq=penguin&start-index=-5", 400, 0},
        {"vq=penguin&max-results=many", 400, 0},
        {"vq=penguin&orderby=random", 400, 0},
    };
    for (const Case& c : cases) {
        Fetch_Result result = get(std::string("/feeds/api/videos?") + c.query);
        EXPECT_EQ(result.status, c.status) << c.query;
        EXPECT_EQ(feed_entries(result.body).size(), c.entries) << c.query;
        // Only answered queries carry a feed, and its total is the whole result's, 60, even when
        // the page is empty.
        if (c.status == 200) {
            EXPECT_EQ(element_text(result.body, "openSearch:totalResults"), "60") << c.query;
        }
    }
}

TEST_F(Service_Search, OrdersSortTheWholeResultBeforePaging)
{
    // Each order's key of an entry; larger first.
    struct Case {
        const char* order;
        // key reads an entry's sort key as text; each captureless lambda below converts to this
        // function pointer.
        std::string (*key)(const std::string& entry);
    } cases[] = {
        {"viewCount", [](const std::string& e) { return attribute_value(e, "viewCount"); }},
        {"published", [](const std::string& e) { return element_text(e, "published"); }},
        {"rating", [](const std::string& e) { return attribute_value(e, "average"); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries;
        // Both pages are joined so that the order is checked across them: a sort done page by page
        // could pass within each page and still fail between entries 50 and 51.
        for (const char* start : {"1", "51"}) {
            Fetch_Result page = get(std::string("/feeds/api/videos?vq=penguin&start-index=") + start +
                                    "&orderby=" + c.order + "&max-results=50");
            ASSERT_EQ(page.status, 200) << c.order;
            for (const std::string& entry : feed_entries(page.body))
                entries.push_back(entry);
        }
        ASSERT_EQ(entries.size(), 60u) << c.order;
        for (size_t i = 1; i < entries.size(); ++i) {
            std::string before = c.key(entries[i - 1]), after = c.key(entries[i]);
            // published is compared as text and the others as numbers. As strings, 900 then 1000
            // would pass, because "9" is greater than "1"; as numbers it fails, as it should.
            bool numbers = c.order != std::string("published");
            bool in_order = numbers ? std::atof(before.c_str()) >= std::atof(after.c_str())
                                    : before >= after;
            EXPECT_TRUE(in_order) << c.order << " at " << i << ": " << before << " then " << after;
        }
    }
}

TEST_F(Service_Search, WithoutAnOrderTheCatalogueOrderHolds)
{
    // The catalogue's ids in their order; each entry's position among them must rise down the
    // page.
    std::vector<std::string> ids = service.video_ids();
    Fetch_Result page = get("/feeds/api/videos?vq=penguin&max-results=50");
    std::vector<std::string> entries = feed_entries(page.body);
    ASSERT_EQ(entries.size(), 50u);
    std::vector<size_t> positions;
    for (const std::string& entry : entries) {
        // An entry whose id is not in the catalogue fails here, before its position is used.
        auto found = std::find(ids.begin(), ids.end(), entry_video_id(entry));
        ASSERT_NE(found, ids.end());
        positions.push_back(found - ids.begin());
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(Service_Search, MatchesTitlesIgnoringCaseInAnyScript)
{
    // Each escaped query is paired with a part that every title found must contain.
    struct Case {
        const char* escaped_query;
        const char* title_part;
    } cases[] = {
        {"%D0%BF%D0%B8%D0%BD%D0%B3%D0%B2%D0%B8%D0%BD", "Пингвин"}, // пингвин
        {"%D0%9F%D0%98%D0%9D%D0%93%D0%92%D0%98%D0%9D", "Пингвин"}, // ПИНГВИН
        {"%E4%BC%81%E9%B9%85", "企鹅"},
        {"%CE%93%CE%AC%CF%84%CE%B1", "Γάτα"},
        {"GUITARRA%20EL%C3%89CTRICA", "Guitarra eléctrica"},
        {"cats%20%26%20dogs", "Cats & Dogs"},
        {"c%2B%2B", "C++"}, // an escaped plus
        {"c++", "C++"},     // a plus is a plus, not a blank
    };
    for (const Case& c : cases) {
        // The query is pasted in as given, so the service does its own unescaping; the last two
        // cases differ only in whether the plus is escaped.
        Fetch_Result result = get(std::string("/feeds/api/videos?max-results=50&vq=") + c.escaped_query);
        ASSERT_EQ(result.status, 200) << c.escaped_query;
        std::vector<std::string> titles = titles_of(result.body);
        EXPECT_FALSE(titles.empty()) << c.escaped_query;
        // The total must equal the number of titles found, so every match fits on this one
        // 50-entry page.
        EXPECT_EQ(element_text(result.body, "openSearch:totalResults"), std::to_string(titles.size()))
            << c.escaped_query;
        // The part is matched exactly, not folded: the queries differ in case from the titles, and
        // the titles keep their own case.
        for (const std::string& title : titles)
            EXPECT_NE(title.find(c.title_part), std::string::npos) << c.escaped_query << ": " << title;
    }
}

TEST_F(Service_Search, AnEmptyQueryFindsEveryVideo)
{
    // An empty vq matches everything: the total is the catalogue's size, which must exceed two
    // full pages of 50.
    Fetch_Result result = get("/feeds/api/videos?vq=&start-index=1&max-results=50");
    EXPECT_EQ(element_text(result.body, "openSearch:totalResults"),
              std::to_string(service.video_ids().size()));
    EXPECT_GT(service.video_ids().size(), 100u);
}

TEST_F(Service_Search, AVideoIdFindsThatVideo)
{
    // The eighth id of the catalogue (at throws if there are fewer). Searching for that id must
    // find that one video alone.
    const std::string id = service.video_ids().at(7);
    Fetch_Result result = get("/feeds/api/videos?vq=" + id + "&start-index=1&format=5&max-results=50");
    EXPECT_EQ(element_text(result.body, "openSearch:totalResults"), "1");
    std::vector<std::string> entries = feed_entries(result.body);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find(id), std::string::npos);
}
