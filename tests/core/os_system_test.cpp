/*
 * Tests two system helpers. parse_ipv4_address returns 1 and stores the address in network byte
 * order only for text it accepts. get_user_name gives the account name the password database holds
 * for the current user.
 */
#include "core/os/system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

TEST(Os_System, ParseIpv4Address)
{
    in_addr_t address = 7;
    EXPECT_EQ(parse_ipv4_address("255.255.255.255", &address), 0);
    EXPECT_EQ(parse_ipv4_address("not an address", &address), 0);
    EXPECT_EQ(address, 7u) << "untouched on failure";
    EXPECT_EQ(parse_ipv4_address("127.0.0.1", &address), 1);
    EXPECT_EQ(ntohl(address), 0x7F000001u);
}

TEST(Os_System, UserNameOfTheProcess)
{
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr) << "the test runs as a user the system knows";
    std::string name = "before";
    // The name is replaced, not appended to "before".
    get_user_name(name);
    EXPECT_EQ(name, account->pw_name);
}
