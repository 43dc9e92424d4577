#include "client/youtube_client.h"
#include "core/url/url.h"
#include "tests/client/service_fixture.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

using Stream_Address_Resolution = Service_Test;

std::string escaped(std::string text)
{
    YouTube_Client::url_escape(text);
    return text;
}

// The status and the first bytes of what `url` serves.
long fetch_status(const std::string& url, std::string& start)
{
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION,
                     +[](char* data, size_t size, size_t count, void* out) {
                         auto* text = static_cast<std::string*>(out);
                         if (text->size() < 16)
                             text->append(data, std::min<size_t>(size * count, 16));
                         return size * count;
                     });
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &start);
    long status = 0;
    if (curl_easy_perform(handle) == CURLE_OK)
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);
    return status;
}

TEST_F(Stream_Address_Resolution, WatchPageLeadsToStreamAddress)
{
    ASSERT_FALSE(service.video_ids().empty());
    const std::string id = service.video_ids()[0];
    const std::string token = service.video_token(id);
    // The token needs escaping: "+" and "%" must survive the trip.
    ASSERT_NE(token.find_first_of("+%/"), std::string::npos);

    YouTube_Client client;
    std::string stream;
    ASSERT_TRUE(client.get_video_url(address("/watch?v=" + id + "&feature=x"), stream));
    EXPECT_EQ(stream, address("/get_video?video_id=" + escaped(id) + "&t=" + escaped(token)));

    // The player address, then its redirects, each carrying the address
    // before it as its referrer.
    std::vector<Logged_Request> seen = service.requests();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, "/v/" + id);
    EXPECT_EQ(seen[0].referer, "");
    for (size_t hop = 1; hop < seen.size(); ++hop) {
        SCOPED_TRACE(hop);
        EXPECT_EQ(seen[hop].referer, address(seen[hop - 1].target));
        EXPECT_EQ(seen[hop].host, service.host());
    }
    URL last(address(seen.back().target));
    std::map<std::string, std::string> query;
    last.get_query(query);
    EXPECT_EQ(query["video_id"], id);
    EXPECT_EQ(query["t"], token);

    // A watch page on any host names the web host's player address; a
    // fragment is no part of the video's id.
    std::string elsewhere;
    ASSERT_TRUE(client.get_video_url("https://www.example.invalid/watch?v=" + id, elsewhere));
    EXPECT_EQ(elsewhere, stream);
    std::string with_fragment;
    ASSERT_TRUE(client.get_video_url(address("/watch?v=" + id + "#t=30s"), with_fragment));
    EXPECT_EQ(with_fragment, stream);

    // The service accepts the token as sent.
    std::string start;
    EXPECT_EQ(fetch_status(stream, start), 200);
    EXPECT_EQ(start.substr(0, 3), "FLV");
    EXPECT_EQ(fetch_status(address("/get_video?video_id=" + escaped(id) + "&t=wrong"), start), 403);
}

TEST_F(Stream_Address_Resolution, PlayerAddressIsFetchedUnchanged)
{
    const std::string id = service.video_ids().back();
    YouTube_Client client;
    std::string stream;
    ASSERT_TRUE(client.get_video_url(address("/v/" + id), stream));
    EXPECT_EQ(stream, address("/get_video?video_id=" + escaped(id) + "&t=" + escaped(service.video_token(id))));
    EXPECT_EQ(targets().at(0), "/v/" + id);
}

TEST_F(Stream_Address_Resolution, FinalAddressValuesNeedNoAnswer)
{
    // Nothing listens on port 1: the address asked for is where it ends.
    const struct {
        const char* page;
        const char* stream;
    } cases[] = {
        {"http://127.0.0.1:1/p?video_id=a%2Bb&t=c%26d%25", "/get_video?video_id=a%2Bb&t=c%26d%25"},
        {"http://127.0.0.1:1/p?t=first&video_id=v&t=second", "/get_video?video_id=v&t=first"},
        {"https://127.0.0.1:1/p?video_id=v&t=x+y", "/get_video?video_id=v&t=x%2By"},
    };
    YouTube_Client client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::string stream;
        ASSERT_TRUE(client.get_video_url(c.page, stream));
        EXPECT_EQ(stream, address(c.stream));
    }
}

TEST_F(Stream_Address_Resolution, RefusesWhatCannotBeResolved)
{
    const std::string id = service.video_ids()[0];
    const std::string refused_without_transfer[] = {
        "/tmp/clip.flv",
        "file:///tmp/clip.flv",
        "ftp://" + service.host() + "/watch?v=" + id,
        "HTTP://" + service.host() + "/watch?v=" + id,
        service.host() + "/watch?v=" + id,
    };
    YouTube_Client client;
    for (const std::string& page : refused_without_transfer) {
        SCOPED_TRACE(page);
        std::string stream = "untouched";
        EXPECT_FALSE(client.get_video_url(page, stream));
        EXPECT_EQ(stream, "untouched");
    }
    EXPECT_TRUE(service.requests().empty());

    const std::string refused_after_transfer[] = {
        address("/watch?video=" + id),             // a watch page without "v"
        address("/p?video_id=" + id),              // no token
        address("/p?video_id=" + id + "&t="),      // an empty token
        address("/p?video_id=&t=x"),               // an empty id
        address("/v/no-such-video"),               // the service knows no such video
        "http://127.0.0.1:1/v/" + id,              // nothing answers
    };
    for (const std::string& page : refused_after_transfer) {
        SCOPED_TRACE(page);
        std::string stream = "untouched";
        EXPECT_FALSE(client.get_video_url(page, stream));
        EXPECT_EQ(stream, "untouched");
    }
}

TEST_F(Stream_Address_Resolution, RedirectLoopEnds)
{
    YouTube_Client client;
    std::string stream = "untouched";
    EXPECT_FALSE(client.get_video_url(address("/loop"), stream));
    EXPECT_EQ(stream, "untouched");
    std::vector<std::string> seen = targets();
    EXPECT_EQ(seen.size(), 11u); // the address and ten redirects
    for (const std::string& target : seen)
        EXPECT_EQ(target, "/loop");
}

TEST_F(Stream_Address_Resolution, ResolvePageFillsOnlyWhatTheAddressCarries)
{
    YouTube_Client client;
    std::string id = "old id";
    std::string token = "old token";
    client.resolve_video_page("http://127.0.0.1:1/p?t=new", id, token);
    EXPECT_EQ(id, "old id");
    EXPECT_EQ(token, "new");
    client.resolve_video_page("http://127.0.0.1:1/p?video_id=n", id, token);
    EXPECT_EQ(id, "n");
    EXPECT_EQ(token, "new");
}

} // namespace
