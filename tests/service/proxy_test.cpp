/*
 * Sends requests through the service used as an HTTP proxy, so targets arrive in absolute form.
 * The host names it imitates and its own address must be answered and logged with the full
 * address. Documents must build links on the host asked, and the player redirect chain must work
 * end to end. Other hosts must get 403.
 */
#include "service/url_text.h"
#include "tests/service/service_fixture.h"

namespace {

Fetch_Options through(const Stand_In_Service& service)
{
    Fetch_Options options;
    // With the proxy set to the service's own address, every request, loopback included, reaches
    // it with the whole URL as its target.
    options.proxy = "http://" + service.host();
    return options;
}

} // namespace

using Service_Proxy_Form = Service_Test;

TEST_F(Service_Proxy_Form, OwnHostNamesAreAnswered)
{
    std::string id = service.video_ids().at(2);
    const std::string addresses[] = {
        "http://gdata.youtube.com/feeds/api/standardfeeds/top_rated?start-index=1&format=5&max-results=50",
        "http://gdata.youtube.com/feeds/api/videos?vq=ocean&start-index=1&format=5&max-results=50",
        "http://www.youtube.com/watch?v=" + id,
        "http://i.ytimg.com/vi/" + id + "/1.jpg",
        "http://" + service.host() + "/watch?v=" + id,
    };
    for (const std::string& address : addresses) {
        service.clear_requests();
        Fetch_Result result = fetch(address, through(service));
        EXPECT_EQ(result.status, 200) << address;
        ASSERT_EQ(service.requests().size(), 1u) << address;
        EXPECT_EQ(service.requests()[0].target, address) << "sent in absolute form";
    }

    Fetch_Options login = through(service);
    login.post = true;
    login.post_body = std::string("Email=") + Stand_In_Service::account_email +
                      "&Passwd=" + Stand_In_Service::account_password + "&service=youtube&source=x";
    EXPECT_EQ(fetch("http://www.google.com/accounts/ClientLogin", login).status, 200);
}

TEST_F(Service_Proxy_Form, DocumentsNameTheHostAsked)
{
    Fetch_Result result = fetch("http://gdata.youtube.com/feeds/api/users/liz/uploads?start-index=1&max-results=50",
                                through(service));
    std::vector<std::string> entries = feed_entries(result.body);
    ASSERT_FALSE(entries.empty());
    // The entry's link starts with the host named in the request, not the loopback address the
    // service listens on.
    EXPECT_EQ(attribute_value(entries[0], "url").rfind("http://gdata.youtube.com/v/", 0), 0u);
}

TEST_F(Service_Proxy_Form, ThePlayerChainWorksThroughTheProxy)
{
    std::string id = service.video_ids().at(4);
    Fetch_Options options = through(service);
    options.follow_redirects = true;
    Fetch_Result page = fetch("http://www.youtube.com/v/" + id, options);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.effective_url.rfind("http://www.youtube.com/", 0), 0u) << page.effective_url;
    // The token is read from the final address's query after the redirects. It is then escaped
    // again, since it holds characters a query cannot carry raw.
    std::string query = page.effective_url.substr(page.effective_url.find('?') + 1);
    std::string token = query_value(parse_query(query), "t");
    Fetch_Result video = fetch("http://www.youtube.com/get_video?video_id=" + id +
                               "&t=" + percent_escape(token), through(service));
    EXPECT_EQ(video.status, 200);
    EXPECT_EQ(video.body.substr(0, 3), "FLV");
}

TEST_F(Service_Proxy_Form, OtherHostsAreRefused)
{
    // A lookalike host that only begins with a known name, and loopback on another port, are
    // refused like any unknown host. Each is still logged once.
    const std::string addresses[] = {
        "http://example.com/",
        "http://www.youtube.com.example.net/watch?v=x",
        "http://127.0.0.1:1/feeds/api/videos?vq=a",
    };
    for (const std::string& address : addresses) {
        service.clear_requests();
        Fetch_Result result = fetch(address, through(service));
        EXPECT_EQ(result.status, 403) << address;
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].target, address);
    }
}
