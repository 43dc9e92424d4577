/*
 * Checks that a service starts only once per instance, refuses a port already held, stops with its
 * port reset to 0 and ignores a second stop. It must also start again and serve, and stop right
 * after starting.
 */
#include "tests/service/service_fixture.h"

using Service_Lifecycle = Service_Test;

TEST_F(Service_Lifecycle, StartsOnceStopsAndStartsAgain)
{
    EXPECT_GT(service.port(), 0);
    EXPECT_EQ(service.host(), "127.0.0.1:" + std::to_string(service.port()));
    EXPECT_FALSE(service.start()) << "already running";

    Stand_In_Service other;
    EXPECT_FALSE(other.start("127.0.0.1", service.port())) << "the port is taken";

    service.stop();
    EXPECT_EQ(service.port(), 0);
    service.stop(); // a second stop does nothing
    ASSERT_TRUE(service.start());
    EXPECT_EQ(get("/feeds/api/standardfeeds/most_recent").status, 200);
}

TEST(Service_Stop, RightAfterStart)
{
    Stand_In_Service service;
    ASSERT_TRUE(service.start());
    service.stop();
    EXPECT_EQ(service.port(), 0);
}
