/*
 * Fetches feeds from the running service with the fixture's get and reads their entries with its
 * text helpers. The tests check each entry's elements and attributes, that titles are escaped, and
 * that addresses name the host the request came to. Each test works only from the response body;
 * no state passes between tests beyond the fixture's service.
 */
#include "tests/service/service_fixture.h"

#include <cstdlib>

using Service_Feed_Entry = Service_Test;

// Every element and attribute the client's feed parser reads, in the form
// it reads them: the Flash media:content before yt:duration in the
// media:group, the statistics and the rating as direct children of entry.
TEST_F(Service_Feed_Entry, EveryEntryCarriesWhatTheClientReads)
{
    // A full page of 50 from a search; everything below relies on exactly 50 entries.
    Fetch_Result result = get("/feeds/api/videos?vq=train&start-index=1&format=5&max-results=50");
    ASSERT_EQ(result.status, 200);
    // rfind at position 0 matches only at the start, so the body must begin with this declaration
    // and the feed's opening tag, single quotes and all.
    EXPECT_EQ(result.body.rfind("<?xml version='1.0' encoding='UTF-8'?><feed ", 0), 0u);
    EXPECT_NE(result.body.find("<openSearch:itemsPerPage>50</openSearch:itemsPerPage>"), std::string::npos);
    const std::string host = "http://" + service.host() + "/";
    size_t rated = 0;
    std::vector<std::string> entries = feed_entries(result.body);
    ASSERT_EQ(entries.size(), 50u);
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry.substr(0, 200));
        EXPECT_FALSE(service.video_token(entry_video_id(entry)).empty()) << "an id of the catalogue";
        // Only the length of the published text is checked here, not its form.
        EXPECT_EQ(element_text(entry, "published").size(), 24u);
        EXPECT_FALSE(element_text(entry, "title").empty());
        EXPECT_FALSE(element_text(entry, "content").empty());
        // name and uri are then looked for inside the author element's text alone, not the whole
        // entry.
        std::string author = element_text(entry, "author");
        EXPECT_FALSE(element_text(author, "name").empty());
        EXPECT_EQ(element_text(author, "uri").rfind(host + "feeds/api/users/", 0), 0u);

        std::string group = element_text(entry, "media:group");
        size_t flash = group.find("type='application/x-shockwave-flash'");
        size_t duration = group.find("<yt:duration seconds='");
        // Both positions must be found before they are compared; an npos would compare greater
        // than any real position.
        ASSERT_NE(flash, std::string::npos);
        ASSERT_NE(duration, std::string::npos);
        EXPECT_LT(flash, duration);
        // rfind from the type attribute back to the nearest media:content start gives the element
        // that carries that type, with what follows it; its url and duration are read from there.
        std::string flash_content = group.substr(group.rfind("<media:content", flash));
        EXPECT_EQ(attribute_value(flash_content, "url").rfind(host + "v/", 0), 0u);
        EXPECT_GT(std::atoi(attribute_value(flash_content, "duration").c_str()), 0);
        // The content's duration and yt:duration's seconds must be the same text.
        EXPECT_EQ(attribute_value(group.substr(duration), "seconds"),
                  attribute_value(flash_content, "duration"));

        // Every url, width and height in the group: four widths and heights, and four of the urls,
        // the content's aside, point under vi/ on the requested host.
        std::vector<std::string> thumbnails = attribute_values(group, "url");
        std::vector<std::string> widths = attribute_values(group, "width");
        std::vector<std::string> heights = attribute_values(group, "height");
        EXPECT_EQ(widths.size(), 4u);
        EXPECT_EQ(heights.size(), 4u);
        size_t thumbnail_urls = 0;
        for (const std::string& url : thumbnails)
            thumbnail_urls += url.rfind(host + "vi/", 0) == 0;
        EXPECT_EQ(thumbnail_urls, 4u);

        // Every entry has a view count, but only some have a rating. rated counts the entries with
        // an average, and it must be neither zero nor all of them.
        EXPECT_FALSE(attribute_value(entry, "viewCount").empty());
        rated += !attribute_value(entry, "average").empty();
    }
    EXPECT_GT(rated, 0u);
    EXPECT_LT(rated, entries.size()) << "some videos are not rated yet";
}

TEST_F(Service_Feed_Entry, TextIsEscaped)
{
    // The ampersand is escaped, so it reaches the search as part of vq and does not start a new
    // parameter.
    Fetch_Result result = get("/feeds/api/videos?vq=cats%20%26%20dogs&max-results=1");
    std::vector<std::string> entries = feed_entries(result.body);
    ASSERT_EQ(entries.size(), 1u);
    std::string entry_title = element_text(entries[0], "title");
    // The title is read raw, still escaped: the ampersand and a less-than sign must appear as
    // entities, and no bare < may be left.
    EXPECT_NE(entry_title.find("Cats &amp; Dogs"), std::string::npos) << entry_title;
    EXPECT_NE(entry_title.find("&lt;part"), std::string::npos) << entry_title;
    EXPECT_EQ(entry_title.find('<'), std::string::npos);
}

TEST_F(Service_Feed_Entry, AddressesNameTheHostTheRequestCameTo)
{
    Fetch_Options options;
    // A Host header other than the service's own address; every url in the group must then name
    // that host.
    options.headers = {"Host: gdata.youtube.com"};
    Fetch_Result result = get("/feeds/api/standardfeeds/most_viewed?max-results=1", options);
    std::vector<std::string> entries = feed_entries(result.body);
    ASSERT_EQ(entries.size(), 1u);
    std::string group = element_text(entries[0], "media:group");
    for (const std::string& url : attribute_values(group, "url"))
        EXPECT_NE(url.find("://gdata.youtube.com/"), std::string::npos) << url;
}
