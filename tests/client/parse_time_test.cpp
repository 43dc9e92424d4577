#include "client/youtube_client.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

void set_time_zone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

TEST(Parse_Time, ReadsValidTimesAsLocalStandardTime)
{
    const struct {
        const char* zone;
        const char* text;
        int32_t expected;
    } cases[] = {
        {"UTC0", "2008-07-15T10:20:30.000Z", 1216117230},
        {"UTC0", "2008-07-15T10:20:30", 1216117230},
        {"UTC0", "2008-07-15T10:20:30+09:00", 1216117230}, // the zone is not applied
        {"UTC0", " 2008-7-15T10:20:30", 1216117230},
        {"UTC0", "2008-02-30T00:00:00.000Z", 1204329600}, // rolls over to 1 March
        {"UTC0", "1970-01-01T00:00:00.000Z", 0},
        {"UTC0", "2038-01-19T03:14:07.000Z", 2147483647},
        // Standard time even in summer: 10:20:30 EST is 15:20:30 UTC.
        {"EST5EDT", "2008-07-15T10:20:30.000Z", 1216135230},
        {"EST5EDT", "2008-01-15T10:20:30.000Z", 1200410430},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        set_time_zone(c.zone);
        EXPECT_EQ(YouTube_Client::parse_time(c.text), c.expected);
    }
}

TEST(Parse_Time, InvalidTextGivesZero)
{
    set_time_zone("UTC0");
    for (const char* text : {
             "2008-13-01T00:00:00.000Z", "2008-00-01T00:00:00.000Z", "2008-01-32T00:00:00.000Z",
             "2008-01-00T00:00:00.000Z", "1969-12-31T23:59:59.000Z", "2008-07-15",
             "", "2008-07-15T24:00:00", "2008-07-15T10:60:00", "2008-07-15T10:00:60",
             "2008-07-15T10:00:-1", "2008-07-15 10:20:30", "2008/07/15T10:20:30",
             "99999999999-01-01T00:00:00", "2008-07-15T10:20:99999999999",
             "2008-07-15T10:20"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(YouTube_Client::parse_time(text), 0);
    }
}

TEST(Parse_Time, TimeBeyond32BitsGivesErrorValue)
{
    set_time_zone("UTC0");
    for (const char* text : {"2038-01-19T03:14:08.000Z", "9999-12-31T23:59:59Z",
                             "2147483647-12-31T23:59:59Z"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(YouTube_Client::parse_time(text), -1);
    }
}

} // namespace
