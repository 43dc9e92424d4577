/*
 * Checks the listing feeds: each standard feed by its id, an author's uploads over two pages, and
 * 404 answers for unknown feeds and authors. Order is checked by comparing each entry with the one
 * before it, by a key attribute read as a number or by published compared as text.
 */
#include "tests/service/service_fixture.h"

#include <cstdlib>

using Service_Feed_Lists = Service_Test;

TEST_F(Service_Feed_Lists, EveryStandardFeedAnswersInItsOrder)
{
    // The key each feed is sorted by, when the document shows it.
    struct Case {
        // key_attribute is null where the entries show no sort key; those feeds are checked only
        // for their size and total.
        const char* id;
        const char* key_attribute;
    } cases[] = {
        {"top_rated", "average"},     {"top_favorites", "favoriteCount"},
        {"most_viewed", "viewCount"}, {"most_popular", nullptr},
        {"most_recent", nullptr},     {"most_discussed", "countHint"},
        {"most_linked", nullptr},     {"most_responded", nullptr},
    };
    for (const Case& c : cases) {
        Fetch_Result result =
            get(std::string("/feeds/api/standardfeeds/") + c.id + "?start-index=1&format=5&max-results=50");
        ASSERT_EQ(result.status, 200) << c.id;
        std::vector<std::string> entries = feed_entries(result.body);
        EXPECT_EQ(entries.size(), 50u) << c.id;
        // A total above 50 shows that each feed holds more than the one page fetched.
        EXPECT_GT(std::atoi(element_text(result.body, "openSearch:totalResults").c_str()), 50) << c.id;
        // atof reads each key as a number, larger first: an average of 4.5 then 4.2 passes, 4.2
        // then 4.5 fails.
        for (size_t i = 1; c.key_attribute && i < entries.size(); ++i)
            EXPECT_GE(std::atof(attribute_value(entries[i - 1], c.key_attribute).c_str()),
                      std::atof(attribute_value(entries[i], c.key_attribute).c_str()))
                << c.id << " at " << i;
    }
    // most_recent has no key attribute, so its order is checked by published, compared as strings.
    Fetch_Result recent = get("/feeds/api/standardfeeds/most_recent?max-results=50");
    std::vector<std::string> entries = feed_entries(recent.body);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_GE(element_text(entries[i - 1], "published"), element_text(entries[i], "published"));
}

TEST_F(Service_Feed_Lists, AnUnknownStandardFeedIsNotFound)
{
    // An id that no feed has. The transfer itself succeeds, and the 404 comes with a short body of
    // under 100 bytes.
    Fetch_Result result = get("/feeds/api/standardfeeds/most_boring?start-index=1&format=5&max-results=50");
    EXPECT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.status, 404);
    EXPECT_FALSE(result.body.empty());
    EXPECT_LT(result.body.size(), 100u);
}

TEST_F(Service_Feed_Lists, AnAuthorsUploadsAreTheirsNewestFirst)
{
    std::vector<std::string> entries;
    // Pages starting at 1 and 51 together hold all 100 uploads. Each must be the author's, and
    // newest first holds across the seam between the pages too.
    for (const char* start : {"1", "51"}) {
        Fetch_Result page = get(std::string("/feeds/api/users/corvidfan/uploads?start-index=") + start +
                                "&max-results=50");
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(element_text(page.body, "openSearch:totalResults"), "100");
        EXPECT_EQ(element_text(page.body, "openSearch:startIndex"), start);
        for (const std::string& entry : feed_entries(page.body))
            entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), 100u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(element_text(element_text(entries[i], "author"), "name"), "corvidfan");
        if (i > 0) {
            EXPECT_GE(element_text(entries[i - 1], "published"), element_text(entries[i], "published"));
        }
    }
}

TEST_F(Service_Feed_Lists, AnUnknownAuthorIsNotFound)
{
    Fetch_Result result = get("/feeds/api/users/nobody_at_all/uploads?start-index=1&max-results=50");
    EXPECT_EQ(result.status, 404);
    // An empty user name, and a list other than uploads, are not found either.
    EXPECT_EQ(get("/feeds/api/users//uploads").status, 404);
    EXPECT_EQ(get("/feeds/api/users/liz/favorites").status, 404);
}
