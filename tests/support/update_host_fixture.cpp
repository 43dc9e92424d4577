#include "tests/support/update_host_fixture.h"

#include "app/updater/engine/update_checker.h"
#include "app/updater/engine/update_settings.h"
#include "client/client_settings.h"
#include "core/text/sha256_digest.h"

void Update_Host_Test::SetUp()
{
    // The refused-connection failure points the updater at this host, so it must exist before any
    // test runs.
    ASSERT_FALSE(closed.host().empty());
    // Port 0 lets the system choose a free port; service.host() then reports the one in use.
    ASSERT_TRUE(service.start("127.0.0.1", 0, Stand_In_Service::build_certificate("service")));
    reset_host();
}

void Update_Host_Test::reset_host()
{
    service.clear_hooks();
    service.clear_requests();
    use_update_host(service.host());
    trust(Stand_In_Service::build_certificate("service").certificate_file);
}

// Each closure changes one thing on top of a reset host, so a test can check each failure alone.
std::vector<Update_Host_Test::Failure> Update_Host_Test::failures()
{
    return {
        {"404", [this] { service.fail_responses("/update.xml", 404); }},
        {"500", [this] { service.fail_responses("/update.xml", 500); }},
        {"a redirect, not followed",
         [this] { service.redirect_responses("/update.xml", address("/moved/update.xml")); }},
        {"a refused connection", [this] { use_update_host(closed.host()); }},
        {"a cut-off body",
         [this] {
             // The service ends the body after 40 bytes.
             Body_Pacing cut;
             cut.cut_after_bytes = 40;
             service.pace_responses("/update.xml", cut);
         }},
        {"garbage", [this] { service.set_update_description("<html><body>Gateway</body>"); }},
        {"empty", [this] { service.set_update_description(""); }},
        {"an untrusted certificate", [] { trust(""); }},
        // As on a machine without the system's certificate authorities.
        {"no certificate authorities at all", [this] { trust(dir / "no-authorities.pem"); }},
    };
}

void Update_Host_Test::TearDown()
{
    // The checker is stopped before the service, and both settings go back to defaults so the next
    // test does not inherit this one's host or CA file.
    stop_shared_update_checker();
    service.stop();
    set_update_settings(Update_Settings());
    set_client_settings(Client_Settings());
}

void Update_Host_Test::use_update_host(const std::string& host)
{
    // A fresh Update_Settings is set whole, so any other field set earlier reverts to its default.
    Update_Settings settings;
    settings.UPDATE_HOST = host;
    set_update_settings(settings);
}

void Update_Host_Test::trust(const std::string& certificate_file)
{
    // As with use_update_host, the whole Client_Settings is replaced, not just CA_FILE.
    Client_Settings settings;
    settings.CA_FILE = certificate_file;
    set_client_settings(settings);
}

std::string Update_Host_Test::address(const std::string& path) const
{
    return "https://" + service.host() + path;
}

int Update_Host_Test::requests_for(const std::string& path) const
{
    int count = 0;
    // Targets must match exactly, so the same path with a query string is not counted.
    for (const Logged_Request& request : service.requests())
        if (request.target == path)
            ++count;
    return count;
}

std::string Update_Host_Test::description(const std::string& version, const std::string& url,
                                          int64_t size, const std::string& sha256) const
{
    std::string entry = "<installer><version>" + version + "</version><OS>Linux</OS><url>" + url
                        + "</url><filename>corvid-" + version + "-setup</filename><filesize>"
                        + std::to_string(size) + "</filesize>";
    // With an empty sha256, the element is left out entirely rather than written empty.
    if (!sha256.empty())
        entry += "<sha256>" + sha256 + "</sha256>";
    entry += "</installer>";
    // For version "0.6.0", the single installer entry names the file corvid-0.6.0-setup inside one
    // Corvid product.
    return "<?xml version=\"1.0\"?><Quillon><product name=\"Corvid\">" + entry
           + "</product></Quillon>";
}

void Update_Host_Test::offer_installer(const std::string& bytes, const std::string& version)
{
    service.set_installer(bytes);
    // The size and digest are computed from the same bytes the service serves, so the description
    // matches the installer exactly.
    service.set_update_description(description(version, address(Stand_In_Service::installer_path()),
                                               static_cast<int64_t>(bytes.size()), sha256_of(bytes)));
}

std::string sha256_of(const std::string& bytes)
{
    Sha256_Digest digest;
    digest.add(bytes.data(), bytes.size());
    return digest.finish();
}
