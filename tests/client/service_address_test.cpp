#include "client/service_address.h"

#include <gtest/gtest.h>

TEST(Service_Address, HostCheck)
{
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"http://www.youtube.com/watch?v=abc", true},
        {"https://www.youtube.com/watch?v=abc", true},
        {"http://uk.m.youtube.com/v/abc", true},
        {"http://www.youtube.com:80/watch?v=abc", true},
        {"http://www.youtube.com", true},
        {"http://youtube.com/watch?v=abc", false},       // only two labels
        {"http://www.YouTube.com/watch?v=abc", false},   // compared exactly
        {"http://www.youtube.com.evil.example/", false},
        {"http://www.notyoutube.com/", false},
        {"", false},                                     // one empty label
        {"www.youtube.com/watch?v=abc", false},          // no scheme
        {"ftp://www.youtube.com/x", false},
        {"file:///www.youtube.com/x", false},
        // Hosts that only look like the service's to a careless reader.
        {"http://evil.example?.www.youtube.com/", false},
        {"http://youtube.com@evil.example/", false},
        {"http://www.youtube.com@evil.example/", false},
        {"http://user:pw@www.youtube.com/watch?v=a", false},
        {"http://evil.example#.www.youtube.com/", false},
        {"http://evil_host.www.youtube.com/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_service_address(c.address, "www.youtube.com"), c.accepted) << c.address;
}

// The web host the client is set to counts as the service's, on its port.
TEST(Service_Address, ConfiguredWebHost)
{
    struct Case {
        const char* address;
        const char* web_host;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1:8470/watch?v=abc", "127.0.0.1:8470", true},
        {"https://127.0.0.1:8470/v/abc", "127.0.0.1:8470", true},
        {"http://127.0.0.1:8471/watch?v=abc", "127.0.0.1:8470", false}, // another port
        {"http://127.0.0.1/watch?v=abc", "127.0.0.1:8470", false},
        {"http://127.0.0.1:8470/watch?v=abc", "127.0.0.1", false},
        {"http://video.example/watch?v=abc", "video.example", true},
        {"http://video.example.evil/watch?v=abc", "video.example", false},
        {"http://user@127.0.0.1:8470/watch?v=abc", "127.0.0.1:8470", false},
        {"http://127.0.0.1:8470@evil.example/", "127.0.0.1:8470", false},
        {"ftp://127.0.0.1:8470/watch?v=abc", "127.0.0.1:8470", false},
        {"http://www.youtube.com/watch?v=abc", "127.0.0.1:8470", true}, // the service's name still
        {"http:///watch?v=abc", "", false},                             // no host, none set
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_service_address(c.address, c.web_host), c.accepted)
            << c.address << " with " << c.web_host;
}

TEST(Service_Address, WatchPageVideoId)
{
    struct Case {
        const char* address;
        bool is_watch;
        const char* id;
    } cases[] = {
        {"http://www.youtube.com/watch?v=abc123", true, "abc123"},
        {"http://www.youtube.com/watch?feature=x&v=Zz-9_", true, "Zz-9_"},
        {"http://www.youtube.com/watch?feature=x", false, ""},
        {"http://www.youtube.com/v/abc123", false, ""},
        {"http://www.youtube.com/watch/other?v=abc", false, ""},
    };
    for (const Case& c : cases) {
        std::string id;
        EXPECT_EQ(watch_page_video_id(c.address, id), c.is_watch) << c.address;
        EXPECT_EQ(id, c.id) << c.address;
    }
}

// A watch page and the player address of one video name the same video,
// on the service's host or the stand-in's; anything else is its address.
TEST(Service_Address, VideoIdentity)
{
    struct Case {
        const char* address;
        const char* identity;
    } cases[] = {
        {"http://127.0.0.1:8470/watch?v=abc123", "abc123"},
        {"http://www.youtube.com/watch?feature=x&v=abc123", "abc123"},
        {"http://127.0.0.1:8470/v/abc123?version=3&f=videos", "abc123"},
        {"https://www.youtube.com/v/abc123", "abc123"},
        {"http://www.youtube.com/watch?feature=x", "http://www.youtube.com/watch?feature=x"},
        {"http://www.youtube.com/v/", "http://www.youtube.com/v/"},
        {"http://host/x/v/abc123", "http://host/x/v/abc123"},
        {"file:////home/me/v/abc123", "file:////home/me/v/abc123"},
        {"file:////home/me/watch?v=abc123", "file:////home/me/watch?v=abc123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video_identity(c.address), c.identity) << c.address;
}

TEST(Service_Address, ClipboardDefault)
{
    struct Case {
        const char* clipboard;
        const char* default_text;
    } cases[] = {
        {"see http://www.youtube.com/watch?v=a now", "see http://www.youtube.com/watch?v=a now"},
        {"https://x.example/", "https://x.example/"},
        {"just words", ""},
        {"HTTP://WWW.YOUTUBE.COM/", ""}, // the test is case-sensitive
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(default_address_from(c.clipboard), c.default_text) << c.clipboard;
}
