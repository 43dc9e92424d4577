/*
 * Posts login forms to the service's login path. Only the known account's email and password earn
 * a 200 answer with an Auth line; every other form gets 403 and a fixed error body.
 */
#include "tests/service/service_fixture.h"

using Service_Login = Service_Test;

TEST_F(Service_Login, KnownAccountGetsAnAuthLine)
{
    Fetch_Options options;
    options.post = true;
    options.post_body = std::string("Email=") + Stand_In_Service::account_email +
                        "&Passwd=" + Stand_In_Service::account_password +
                        "&service=youtube&source=Yajcdsw-Kqoecr-5";
    Fetch_Result result = get("/accounts/ClientLogin", options);
    ASSERT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.status, 200);
    size_t auth = result.body.find("\nAuth=");
    ASSERT_NE(auth, std::string::npos) << result.body;
    // With "\nAuth=" found at 10, the token starts at 16. A next line end past 16 leaves the token
    // at least one character.
    EXPECT_GT(result.body.find('\n', auth + 1), auth + 6) << "a token follows";
    // The service logs the posted form exactly as sent.
    EXPECT_EQ(service.requests().at(0).body, options.post_body);
}

TEST_F(Service_Login, OtherCredentialsAreRefused)
{
    std::string email = Stand_In_Service::account_email;
    std::string password = Stand_In_Service::account_password;
    const std::string cases[] = {
        "Email=" + email + "&Passwd=wrong&service=youtube&source=x",
        "Email=someone@example.com&Passwd=" + password + "&service=youtube&source=x",
        "Email=" + email + "&service=youtube",
        "",
    };
    for (const std::string& form : cases) {
        Fetch_Options options;
        options.post = true;
        options.post_body = form;
        Fetch_Result result = get("/accounts/ClientLogin", options);
        EXPECT_EQ(result.status, 403) << form;
        EXPECT_EQ(result.body, "Error=BadAuthentication\n") << form;
    }
    // A GET with no form at all is not accepted either.
    EXPECT_NE(get("/accounts/ClientLogin").status, 200);
}
