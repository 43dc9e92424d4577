/*
 * Checks load_client_settings. With the CORVID_ variables unset it gives the service hosts, the
 * fixed client source, the https scheme and empty keys. Each variable that is set replaces its
 * default, while an empty value keeps the default. TearDown unsets every variable and reloads, so
 * later tests start from defaults.
 */
#include "client/client_settings.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class Client_Settings_Test : public testing::Test {
protected:
    void TearDown() override
    {
        // Unsetting alone is not enough: settings are held until the next load, so the reload
        // brings back the defaults.
        for (const char* name : VARIABLES)
            unsetenv(name);
        load_client_settings();
    }

    static constexpr const char* VARIABLES[] = {"CORVID_FEED_HOST", "CORVID_WEB_HOST",
                                                "CORVID_ACCOUNT_HOST", "CORVID_DEVELOPER_KEY",
                                                "CORVID_CLIENT_ID", "CORVID_CA_FILE"};
};

TEST_F(Client_Settings_Test, DefaultsAreTheServiceHostsAndNoKeys)
{
    // Cleared first so stray values in the test environment cannot change the defaults.
    for (const char* name : VARIABLES)
        unsetenv(name);
    setenv("CORVID_ACCOUNT_SCHEME", "http", 1); // no such variable: the scheme stays
    load_client_settings();
    // Unset right after loading, since it is not in VARIABLES and TearDown would not remove it.
    unsetenv("CORVID_ACCOUNT_SCHEME");
    const Client_Settings& settings = client_settings();
    EXPECT_EQ(settings.FEED_HOST, "gdata.youtube.com");
    EXPECT_EQ(settings.WEB_HOST, "www.youtube.com");
    EXPECT_EQ(settings.ACCOUNT_HOST, "www.google.com");
    EXPECT_EQ(settings.DEVELOPER_KEY, "");
    EXPECT_EQ(settings.CLIENT_ID, "");
    EXPECT_EQ(settings.CA_FILE, "");
    EXPECT_EQ(settings.CLIENT_SOURCE, "Yajcdsw-Kqoecr-5");
    EXPECT_EQ(settings.ACCOUNT_SCHEME, "https");
}

TEST_F(Client_Settings_Test, EnvironmentReplacesDefaults)
{
    setenv("CORVID_FEED_HOST", "127.0.0.1:8081", 1);
    setenv("CORVID_WEB_HOST", "web.test", 1);
    setenv("CORVID_ACCOUNT_HOST", "", 1); // empty: the default stays
    setenv("CORVID_DEVELOPER_KEY", "key-1", 1);
    setenv("CORVID_CLIENT_ID", "id-2", 1);
    setenv("CORVID_CA_FILE", "/etc/corvid/stand-in.pem", 1);
    load_client_settings();
    const Client_Settings& settings = client_settings();
    EXPECT_EQ(settings.FEED_HOST, "127.0.0.1:8081");
    EXPECT_EQ(settings.WEB_HOST, "web.test");
    EXPECT_EQ(settings.ACCOUNT_HOST, "www.google.com");
    EXPECT_EQ(settings.DEVELOPER_KEY, "key-1");
    EXPECT_EQ(settings.CLIENT_ID, "id-2");
    EXPECT_EQ(settings.CA_FILE, "/etc/corvid/stand-in.pem");
    EXPECT_EQ(settings.ACCOUNT_SCHEME, "https");
}

} // namespace
