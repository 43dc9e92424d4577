#include "core/os/paths.h"
#include "core/url/address_scheme.h"
#include "core/url/url.h"
#include "tests/support/url_parts.h"

#include <gtest/gtest.h>

namespace {

using Query = std::map<std::string, std::string>;
using Segments = std::vector<std::string>;

Segments segments_of(const URL& url)
{
    Segments segments;
    url.get_path(segments);
    return segments;
}

Query query_of(const URL& url)
{
    Query query;
    url.get_query(query);
    return query;
}

struct Parse_Case {
    const char* text;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    const char* port;
    Segments segments;
    const char* file;
    Query query;
};

TEST(URL, ParsesAddressesIntoTheirParts)
{
    const Parse_Case cases[] = {
        {"http://host/watch?v=abc&feature=x", "http", "", "", "host", "", {}, "watch",
         {{"feature", "x"}, {"v", "abc"}}},
        {"http://jo:p%40ss@host:8080/a//b/c.flv", "http", "jo", "p@ss", "host", "8080",
         {"a", "b"}, "c.flv", {}},
        {"http://host/a@b/c", "http", "", "", "host", "", {"a@b"}, "c", {}},
        {"http://host", "http", "", "", "host", "", {}, "", {}},
        {"http://host/", "http", "", "", "host", "", {}, "", {}},
        {"https://h%41st/%7Eme/a%20b", "https", "", "", "hAst", "", {"~me"}, "a b", {}},
        // Query pairs: a key runs to its "="; an empty key is skipped; the
        // first value of a key stays.
        {"http://host/p?a&b=1&c", "http", "", "", "host", "", {}, "p", {{"a&b", "1"}}},
        {"http://host/p?v=1&v=2", "http", "", "", "host", "", {}, "p", {{"v", "1"}}},
        {"http://host/p?=1&k=2", "http", "", "", "host", "", {}, "p", {{"k", "2"}}},
        {"http://host/p?k=a%2Bb+c&e=", "http", "", "", "host", "", {}, "p",
         {{"e", ""}, {"k", "a+b+c"}}},
        // A fragment belongs to neither the path nor the query.
        {"http://host/watch?v=ID#t=30s", "http", "", "", "host", "", {}, "watch", {{"v", "ID"}}},
        {"http://host/a/b#c/d?x=1", "http", "", "", "host", "", {"a"}, "b", {}},
    };
    for (const Parse_Case& c : cases) {
        SCOPED_TRACE(c.text);
        URL url(c.text);
        EXPECT_EQ(url.scheme(), c.scheme);
        EXPECT_EQ(url.user(), c.user);
        EXPECT_EQ(url.password(), c.password);
        EXPECT_EQ(url.host(), c.host);
        EXPECT_EQ(url.port(), c.port);
        EXPECT_EQ(segments_of(url), c.segments);
        EXPECT_EQ(url.file(), c.file);
        EXPECT_EQ(query_of(url), c.query);
    }
}

TEST(URL, AuthorityEndsAtPathQueryOrFragment)
{
    const struct {
        const char* text;
        const char* host;
    } cases[] = {
        {"http://host?x=1", "host"},
        {"http://evil.example?.www.youtube.com/x", "evil.example"},
        {"http://evil.example#.www.youtube.com/x", "evil.example"},
        {"http://evil.example/.www.youtube.com/x", "evil.example"},
        {"http://user@evil.example?@www.youtube.com/", "evil.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(URL(c.text).host(), c.host);
    }
    EXPECT_EQ(query_of(URL("http://host?x=1")), (Query{{"x", "1"}}));
}

TEST(URL, TextWithoutSchemeIsALocalPath)
{
    std::string cwd = current_directory();
    ASSERT_FALSE(cwd.empty());
    Segments cwd_parts;
    split_path(cwd, cwd_parts);

    const struct {
        const char* text;
        Segments extra_segments;
        const char* file;
    } relative_cases[] = {
        {"clip.flv", {}, "clip.flv"},
        {"host/watch?v=1", {"host"}, "watch?v=1"},
        {"C:\\videos\\clip.flv", {}, "C:\\videos\\clip.flv"},
        {"a/../b/./c%20d.flv", {"b"}, "c%20d.flv"},
    };
    for (const auto& c : relative_cases) {
        SCOPED_TRACE(c.text);
        URL url(c.text);
        EXPECT_EQ(url.scheme(), "file");
        EXPECT_EQ(url.host(), "localhost");
        Segments expected = cwd_parts;
        expected.insert(expected.end(), c.extra_segments.begin(), c.extra_segments.end());
        EXPECT_EQ(segments_of(url), expected);
        EXPECT_EQ(url.file(), c.file);
        EXPECT_TRUE(query_of(url).empty());
    }

    URL absolute("/videos/new/clip.flv");
    EXPECT_EQ(segments_of(absolute), (Segments{"videos", "new"}));
    EXPECT_EQ(absolute.file(), "clip.flv");
    std::string path;
    absolute.path_text(path);
    EXPECT_EQ(path, "/videos/new/clip.flv");
}

TEST(URL, ReparsingForgetsThePreviousAddress)
{
    URL url("http://u:p@old:1/a/b/old.flv?x=1");
    url.parse("http://new");
    EXPECT_EQ(url.host(), "new");
    EXPECT_FALSE(url.has_user() || url.has_password() || url.has_port() || url.has_file()
                 || url.has_path());
    EXPECT_TRUE(query_of(url).empty());
}

TEST(URL, UnescapeDecodesCompleteEscapesOnly)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a%2fb%2Gc", std::string("a/b") + '\x20' + "c"},
        {"%zz", ""},
        {"%2541", "%41"},
        {"a+b", "a+b"},
        {"%C3%A9", "\xC3\xA9"},
        // An escape cut off by the end stays as written.
        {"ab%", "ab%"},
        {"ab%4", "ab%4"},
        {"%", "%"},
        {"%41%4", "A%4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        URL::unescape(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(URL, EscapeReplacesReservedBytes)
{
    const struct {
        std::string text;
        const char* also_escaped;
        std::string expected;
    } cases[] = {
        {"a b/\xC3\xA9", "", "a%20b%2F%C3%A9"},
        {" \"<>#%{}|\\^~[]`;/?:@=&", "",
         "%20%22%3C%3E%23%25%7B%7D%7C%5C%5E%7E%5B%5D%60%3B%2F%3F%3A%40%3D%26"},
        {std::string("+-._!*'()\x01\x7F", 12), "", std::string("+-._!*'()\x01\x7F", 12)},
        {"c++", "+", "c%2B%2B"},
        {"%2B", "+", "%252B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        URL::escape(text, c.also_escaped);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(URL, ComposesAddressAgain)
{
    URL url("http://jo:p%40ss@host:8080/a%20b/c/d%3F.flv?z=1&a=x%26y");
    std::string text;
    url.to_string(text, true, true);
    EXPECT_EQ(text, "http://jo:p%40ss@host:8080/a%20b/c/d%3F.flv?a=x%26y&z=1");
    url.to_string(text, false, false);
    EXPECT_EQ(text, "http://host:8080/a%20b/c/d%3F.flv");
    url.path_text(text);
    EXPECT_EQ(text, "/a b/c/d?.flv");

    URL built;
    built.set_scheme("http");
    built.set_host("h");
    built.set_port(81);
    built.set_path({"p"});
    built.set_file("f");
    built.set_query({{"k", "v w"}});
    built.to_string(text, true, true);
    EXPECT_EQ(text, "http://h:81/p/f?k=v%20w");
    EXPECT_EQ(URL(text).port(), "81");
}

TEST(URL, ComparesAddresses)
{
    URL clip("http://host/a/b/clip.flv");
    EXPECT_TRUE(clip == URL("http://host/a/b/clip.flv?x=1"));
    EXPECT_TRUE(clip == URL("http://host/a/b/c/clip.flv"));
    EXPECT_FALSE(clip == URL("http://host/a/clip.flv"));
    EXPECT_FALSE(clip == URL("http://host:80/a/b/clip.flv"));
    EXPECT_FALSE(clip == URL("https://host/a/b/clip.flv"));
    EXPECT_FALSE(clip == URL("http://host/a/b/other.flv"));

    EXPECT_TRUE(clip.matches("http://host/a/other"));
    EXPECT_TRUE(clip.matches("http://host:99/a/b/x"));
    EXPECT_FALSE(clip.matches("http://host/b/x"));
    EXPECT_FALSE(clip.matches("http://host/a/b/c/x"));
    EXPECT_FALSE(clip.matches("http://other/a/x"));
}

} // namespace

namespace {

TEST(URL, ComposesOnlyWhatParsesBackToTheSameParts)
{
    // Each text is parsed, composed with every part and parsed again.
    struct Case {
        const char* text;
        const char* composed; // null: refused
    };
    const Case cases[] = {
        {"http://@@h:1@q/p", nullptr}, // port "1@q" would give host "q"
        {"http://h:8/0/?x=1", "http://h:8/0/?x=1"},
        {"http://h?x=1", "http://h/?x=1"},
        {"http://u%3Aser:p%40ss@h%2Fx:1:2/a%2Fb/f%23?k%3D=v%26", "http://u%3Aser:p%40ss@h%2Fx:1:2/a%2Fb/f%23?k%3D=v%26"},
        {"http://h/%00/f?%00=v", nullptr}, // the key is empty once unescaped
        {"http://h:%2F/f", "http://h:%2F/f"},
        {"http://h:1#2/f", "http://h:1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const URL parsed(c.text);
        std::string text = "stale";
        const bool composed = parsed.to_string(text, true, true);
        if (!c.composed) {
            EXPECT_FALSE(composed);
            EXPECT_EQ(text, "");
            continue;
        }
        ASSERT_TRUE(composed);
        EXPECT_EQ(text, c.composed);
        EXPECT_EQ(url_parts(URL(text)), url_parts(parsed));
    }
}

TEST(URL, RefusesBuiltPartsThatNoTextCarries)
{
    struct Case {
        const char* what;
        void (*change)(URL&);
        bool with_query;
    };
    const Case cases[] = {
        {"scheme holding the separator", [](URL& url) { url.set_scheme("a://b"); }, true},
        {"port with a slash", [](URL& url) { url.port() = "8/0"; }, true},
        {"port with a question mark", [](URL& url) { url.port() = "8?0"; }, true},
        {"port with a fragment", [](URL& url) { url.port() = "8#0"; }, true},
        {"port with an at sign", [](URL& url) { url.port() = "8@0"; }, true},
        {"empty segment", [](URL& url) { url.set_path({"a", ""}); }, true},
        {"empty query key", [](URL& url) { url.set_query({{"", "v"}}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        URL url("http://host/a/f?k=v");
        c.change(url);
        std::string text;
        EXPECT_FALSE(url.to_string(text, true, c.with_query));
    }
    // Without the query, its keys do not matter.
    URL url("http://host/f");
    url.set_query({{"", "v"}});
    std::string text;
    EXPECT_TRUE(url.to_string(text, true, false));
    EXPECT_EQ(text, "http://host/f");
}

} // namespace

TEST(Address_Scheme, TellsLocalFilesAndWebAddresses)
{
    struct Case {
        const char* address;
        bool local;
        const char* path; // of a local file
        bool http;
    };
    const Case cases[] = {
        {"file:///tmp/v.flv", true, "tmp/v.flv", false},
        {"file:////home/me/my video.flv", true, "/home/me/my video.flv", false},
        {"file:///", true, "", false},
        {"file://host/v.flv", false, "", false},
        {"FILE:///tmp/v.flv", false, "", false},
        {"/tmp/v.flv", false, "", false},
        {"http://host/watch?v=x", false, "", true},
        {"https://host/v.flv", false, "", true},
        {"http://", false, "", true},
        {"HTTP://host/v.flv", false, "", false},
        {"http:/host", false, "", false},
        {"ftp://host/v.flv", false, "", false},
        {" http://host/", false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(is_local_file_address(c.address), c.local);
        std::string path = "unchanged";
        EXPECT_EQ(local_file_path(c.address, path), c.local);
        EXPECT_EQ(path, c.local ? c.path : "unchanged");
        EXPECT_EQ(is_http_address(c.address), c.http);
    }
}

TEST(Address_Scheme, ALocalFileAddressGivesItsPathBack)
{
    for (const std::string path : {"/home/me/a.flv", "relative/b.flv", "/tmp/ü ö/c.flv", ""}) {
        const std::string address = local_file_address(path);
        EXPECT_TRUE(is_local_file_address(address)) << address;
        std::string back;
        EXPECT_TRUE(local_file_path(address, back));
        EXPECT_EQ(back, path);
    }
}
