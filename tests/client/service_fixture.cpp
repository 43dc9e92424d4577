#include "tests/client/service_fixture.h"

void Service_Test::SetUp()
{
    ASSERT_TRUE(service.start());
    Client_Settings settings;
    settings.FEED_HOST = service.host();
    settings.WEB_HOST = service.host();
    settings.ACCOUNT_HOST = service.host();
    // The stand-in's account host speaks plain HTTP.
    settings.ACCOUNT_SCHEME = "http";
    set_client_settings(settings);
}

void Service_Test::TearDown()
{
    service.stop();
    set_client_settings(Client_Settings());
}

std::string Service_Test::address(const std::string& path) const
{
    return "http://" + service.host() + path;
}

std::vector<std::string> Service_Test::targets() const
{
    std::vector<std::string> seen;
    for (const Logged_Request& request : service.requests())
        seen.push_back(request.target);
    return seen;
}
