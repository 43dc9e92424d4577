#include "client/client_settings.h"
#include "client/login_reply.h"
#include "client/youtube_client.h"
#include "tests/client/service_fixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

TEST(Login_Reply, FindsTheTokenLine)
{
    const struct {
        std::string reply;
        std::string token;
    } cases[] = {
        {"SID=a\nAuth=secret\nLSID=b\n", "Auth=secret"},
        {"SID=a\r\nAuth=secret\r\nLSID=b\r\n", "Auth=secret"},
        {"SID=a\nLSID=b\nAuth=secret", "Auth=secret"},
        {"SID=a\nauth=lower\n", "auth=lower"},
        {"\r\n\r\nAUTH=x\rAuth=y", "AUTH=x"},
        {"Error=BadAuthentication\n", ""},
        {"SID=Auth=no\nAuth", ""},
        {"Auth=", "Auth="},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(find_token_line(c.reply), c.token);
    }
}

using Account_Login = Service_Test;

TEST_F(Account_Login, SignsInWithFormEncodedValues)
{
    YouTube_Client client;
    ASSERT_TRUE(client.login(Stand_In_Service::account_email, Stand_In_Service::account_password));
    // The token must start with Auth= and have something after it.
    EXPECT_EQ(client.get_auth_token().rfind("Auth=", 0), 0u);
    EXPECT_GT(client.get_auth_token().size(), 5u);
    // The stored token appears in the raw reply as a whole line.
    EXPECT_NE(client.get_login_reply().find(client.get_auth_token() + "\n"), std::string::npos);

    std::vector<Logged_Request> seen = service.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/accounts/ClientLogin");
    // "+" in the password would otherwise arrive as a blank.
    EXPECT_EQ(seen[0].body, "Email=tester%40corvid.example&Passwd=s3cret%2Bpass"
                            "&service=youtube&source=Yajcdsw-Kqoecr-5");
}

TEST_F(Account_Login, RefusalIsAFailureWithoutToken)
{
    YouTube_Client client;
    // A successful login first, so that the failure below is seen to clear a token already held.
    ASSERT_TRUE(client.login(Stand_In_Service::account_email, Stand_In_Service::account_password));
    // An "&" in the password cannot add a field of its own.
    EXPECT_FALSE(client.login(Stand_In_Service::account_email,
                              std::string("x&Passwd=") + Stand_In_Service::account_password));
    EXPECT_EQ(client.get_auth_token(), "");
    // A refused login still keeps the service's raw reply.
    EXPECT_EQ(client.get_login_reply(), "Error=BadAuthentication\n");
    EXPECT_EQ(service.requests().back().body,
              "Email=tester%40corvid.example&Passwd=x%26Passwd%3Ds3cret%2Bpass"
              "&service=youtube&source=Yajcdsw-Kqoecr-5");

    // A long password is sent whole.
    std::string long_password(3000, 'p');
    EXPECT_FALSE(client.login("a&b@example", long_password));
    // The & and @ in the email are percent-encoded; the 3000 plain letters pass unencoded and
    // uncut.
    EXPECT_EQ(service.requests().back().body, "Email=a%26b%40example&Passwd=" + long_password
                                                  + "&service=youtube&source=Yajcdsw-Kqoecr-5");

    Client_Settings settings = client_settings();
    // Port 1 on loopback points the login at a host where the connection cannot be made.
    settings.ACCOUNT_HOST = "127.0.0.1:1";
    set_client_settings(settings);
    EXPECT_FALSE(client.login(Stand_In_Service::account_email, Stand_In_Service::account_password));
    EXPECT_EQ(client.get_auth_token(), "");
}

// An account host of the test's own, to see the login's headers and to
// redirect it.
class Scripted_Account_Host {
public:
    Scripted_Account_Host()
    {
        server.Post("/accounts/ClientLogin", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            client_header = request.get_header_value("X-GData-Client");
            key_header = request.get_header_value("X-GData-Key");
            // 307 keeps the method and the form.
            response.status = 307;
            // The redirect points to /elsewhere on this same host.
            response.set_header("Location", "http://127.0.0.1:" + std::to_string(port) + "/elsewhere");
        });
        server.Post("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            ++elsewhere_hits;
            response.set_content("Auth=stolen\n", "text/plain");
        });
        // bind_to_any_port picks a free port before the listening thread starts, so port is set
        // once the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~Scripted_Account_Host()
    {
        // The server is stopped before the join, since listen_after_bind returns only after stop.
        server.stop();
        thread.join();
    }

    httplib::Server server;
    int port = -1;
    std::thread thread;
    std::mutex mutex;
    std::string client_header;
    std::string key_header;
    int elsewhere_hits = 0;
};

TEST(Account_Login_Redirect, SendsKeysAndFollowsNoPlainRedirect)
{
    Scripted_Account_Host host;
    ASSERT_GT(host.port, 0);
    Client_Settings settings;
    settings.ACCOUNT_HOST = "127.0.0.1:" + std::to_string(host.port);
    // Plain http, so the redirect being refused is about following it, not about the scheme.
    settings.ACCOUNT_SCHEME = "http";
    settings.CLIENT_ID = "client-id";
    settings.DEVELOPER_KEY = "developer-key";
    set_client_settings(settings);

    YouTube_Client client;
    EXPECT_FALSE(client.login("a@example", "password"));
    EXPECT_EQ(client.get_auth_token(), "");
    set_client_settings(Client_Settings());

    // The handlers write these fields on the server thread, so they are read under the same mutex.
    std::lock_guard<std::mutex> lock(host.mutex);
    EXPECT_EQ(host.client_header, "client-id");
    EXPECT_EQ(host.key_header, "key=developer-key");
    // Zero hits show the 307 was not followed to /elsewhere.
    EXPECT_EQ(host.elsewhere_hits, 0);
}

} // namespace
