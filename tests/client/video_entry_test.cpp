/*
 * Checks that the video, author and search records behave as independent values with a chaining
 * clear(), and that the standard-feed table is appended by both the client and its worker thread.
 * Video entries are compared through describe(). Feed lists are flattened to "id=name" strings so
 * that a mismatch shows both the entry and its order.
 */
#include "client/video_entry.h"
#include "client/youtube_client.h"
#include "client/youtube_client_thread.h"
#include "tests/client/recording_listener.h"
#include "tests/support/video_entries.h"

#include <gtest/gtest.h>

namespace {

// Passes the same arguments on every call, so two calls give equal entries and a copy can be
// checked against a fresh one.
Video_Entry filled_entry()
{
    return filled_video("id", 1, "title", "author", "uri", "video", "content", 2, "thumbnail", 3, 4,
                        5, 6);
}

TEST(Video_Entry, ClearedEntryEqualsNewOne)
{
    Video_Entry entry = filled_entry();
    // clear() must return the same object so calls can chain; afterwards the entry must describe
    // exactly like a default-constructed one.
    EXPECT_EQ(&entry.clear(), &entry);
    EXPECT_EQ(describe(entry), describe(Video_Entry()));
}

TEST(Video_Entry, CopiesAreIndependent)
{
    Video_Entry source = filled_entry();
    Video_Entry copy(source);
    Video_Entry assigned;
    assigned = source;
    // The source is cleared only after both copies exist, so neither the copy constructor nor
    // assignment may share storage with it.
    source.clear();
    EXPECT_EQ(describe(copy), describe(filled_entry()));
    EXPECT_EQ(describe(assigned), describe(filled_entry()));
    copy.title += "!";
    EXPECT_EQ(assigned.title, "title");
}

TEST(Bookmark_Records, ClearResetsEveryField)
{
    Author_Entry author{"name", 1, 2, 3};
    Author_Entry author_copy = author;
    EXPECT_EQ(&author.clear(), &author);
    EXPECT_EQ(author.name, "");
    EXPECT_EQ(author.period + author.order + author.last_check_date, 0);
    // The copy taken before clear() keeps its own name and numbers, so clear touches only the
    // object it is called on.
    EXPECT_EQ(author_copy.name, "name");
    EXPECT_EQ(author_copy.last_check_date, 3);

    Search_Entry search{"text", 1, 2, 3};
    Search_Entry search_copy = search;
    EXPECT_EQ(&search.clear(), &search);
    EXPECT_EQ(search.text, "");
    EXPECT_EQ(search.period + search.order + search.last_check_date, 0);
    EXPECT_EQ(search_copy.text, "text");
    EXPECT_EQ(search_copy.order, 2);
}

std::vector<std::string> feed_ids(const std::vector<Standard_Feed>& feeds)
{
    std::vector<std::string> ids;
    for (const Standard_Feed& feed : feeds)
        ids.push_back(feed.feed_id + "=" + feed.display_name);
    return ids;
}

const std::vector<std::string> STANDARD_FEEDS = {
    "top_rated=Top Rated",           "top_favorites=Top Favorites", "most_viewed=Most Viewed",
    "most_popular=Most Popular",     "most_recent=Most Recent",     "most_discussed=Most Discussed",
    "most_linked=Most Linked",       "most_responded=Most Responded",
};

TEST(Standard_Feeds, AppendsTheTableInOrder)
{
    std::vector<Standard_Feed> feeds = {{"a", "A"}, {"b", "B"}};
    // Existing entries stay first and the eight table entries follow in table order: with {a, b}
    // in, ten entries come out.
    YouTube_Client::get_standard_feeds(feeds);
    std::vector<std::string> expected = {"a=A", "b=B"};
    expected.insert(expected.end(), STANDARD_FEEDS.begin(), STANDARD_FEEDS.end());
    EXPECT_EQ(feed_ids(feeds), expected);

    Recording_Listener listener;
    YouTube_Client_Thread worker(&listener);
    std::vector<Standard_Feed> twice;
    // A second call appends the table again rather than replacing it, giving 16 entries; the
    // listener staying empty shows the thread form answers at once without reporting through it.
    worker.get_standard_feeds(twice);
    worker.get_standard_feeds(twice);
    expected = STANDARD_FEEDS;
    expected.insert(expected.end(), STANDARD_FEEDS.begin(), STANDARD_FEEDS.end());
    EXPECT_EQ(feed_ids(twice), expected);
    EXPECT_TRUE(listener.calls().empty());
}

} // namespace
