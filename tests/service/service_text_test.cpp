/*
 * Table tests for the service's text helpers: percent decoding and escaping, query parsing, UTF-8
 * case folding, and reading request targets against the service's own address.
 */
#include "service/case_fold.h"
#include "service/request_target.h"
#include "service/url_text.h"

#include <gtest/gtest.h>

TEST(Service_Text, PercentDecoding)
{
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a%20b", "a b"},   {"c%2B%2B", "c++"}, {"c++", "c++"}, {"%C3%A4", "\xC3\xA4"},
        {"%zz", "%zz"},     {"50%", "50%"},     {"%4", "%4"},   {"%2f%2F", "//"},
        {"%253D", "%3D"},   {"", ""},
    };
    // Decoding is one pass that leaves malformed or cut-off escapes alone: "%zz", "50%" and "%4"
    // stay, and "%253D" gives "%3D". Escaping encodes '+', '/', '%', space and non-ASCII bytes.
    for (const Case& c : cases)
        EXPECT_EQ(percent_decode(c.text), c.decoded) << c.text;
    EXPECT_EQ(percent_escape("a+b/c%3D é"), "a%2Bb%2Fc%253D%20%C3%A9");
}

TEST(Service_Text, QueriesKeepTheFirstValue)
{
    Query query = parse_query("t=first&vq=a%26b&t=second&empty=&flag&=novalue");
    EXPECT_EQ(query_value(query, "t"), "first");
    EXPECT_EQ(query_value(query, "vq"), "a&b");
    EXPECT_EQ(query_value(query, "empty", "none"), "");
    EXPECT_EQ(query_value(query, "flag", "none"), "");
    EXPECT_EQ(query_value(query, "missing", "none"), "none");
    // The six pairs leave four entries: a repeated name keeps its first value, and the pair with
    // no name is dropped.
    EXPECT_EQ(query.size(), 4u);
}

TEST(Service_Text, CaseFolding)
{
    struct Case {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Penguin", "penguin"},
        {"ПИНГВИН Ёж", "пингвин ёж"},
        {"ÉCOLE ÆRØ ×", "école ærø ×"},
        {"ΓΆΤΑ ΈΉΊΌΎΏ", "γάτα έήίόύώ"},
        {"ŁÓDŹ", "łódź"},
        {"企鹅", "企鹅"},
        {"a\xC3", "a\xC3"}, // cut off: kept as it is
    };
    // Capital Cyrillic, Greek and Latin letters fold, accents kept. The sign '×', CJK text and a
    // cut-off UTF-8 sequence stay unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(fold_case(c.text), c.folded) << c.text;
}

TEST(Service_Text, RequestTargets)
{
    const std::string own = "127.0.0.1:4242";
    struct Case {
        const char* target;
        bool refused;
        const char* host;
        const char* origin_form;
    } cases[] = {
        {"/watch?v=a", false, "", "/watch?v=a"},
        {"http://www.youtube.com/watch?v=a", false, "www.youtube.com", "/watch?v=a"},
        {"HTTP://GData.YouTube.com:80/feeds/api/videos", false, "GData.YouTube.com:80", "/feeds/api/videos"},
        {"http://i.ytimg.com?x=1", false, "i.ytimg.com", "/?x=1"},
        {"http://127.0.0.1:4242/loop", false, "127.0.0.1:4242", "/loop"},
        {"http://localhost:4242/loop", false, "localhost:4242", "/loop"},
        {"http://www.youtube.com:8080/watch", true, "www.youtube.com:8080", "/watch"},
        {"http://example.com/", true, "example.com", "/"},
        {"http://127.0.0.1/", true, "127.0.0.1", "/"},
    };
    // Path-only targets pass with no host, and absolute targets keep the host as written, with "/"
    // added when the path is missing. They are refused for an unknown host, a known host on a port
    // other than 80, or loopback without the own port.
    for (const Case& c : cases) {
        Request_Target target = read_request_target(c.target, own);
        EXPECT_EQ(target.refused, c.refused) << c.target;
        EXPECT_EQ(target.host, c.host) << c.target;
        EXPECT_EQ(target.origin_form, c.origin_form) << c.target;
    }
}
