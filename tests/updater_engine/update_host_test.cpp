/*
 * Tests the local HTTPS service and the client's transfer set-up. fetch performs one GET through
 * open_transfer with redirects switched off. The tests check the served description and installer,
 * the hooks that replace or redirect responses, certificate verification against the client's CA
 * file, and how the update host is taken from the environment.
 */
#include "app/updater/engine/installer_list.h"
#include "app/updater/engine/update_settings.h"
#include "client/curl_transfer.h"
#include "tests/support/update_host_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Fetched {
    bool succeeded = false;
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string location;
};

// curl write callback. It appends each block to the string given as CURLOPT_WRITEDATA and returns
// the full byte count, since any other count makes curl abort the transfer.
size_t collect(char* block, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(block, size * count);
    return size * count;
}

// One GET through the client's transfer set-up, redirects not followed.
Fetched fetch(const std::string& url)
{
    Fetched fetched;
    // A null handle leaves fetched all false and empty.
    Curl_Easy transfer = open_transfer(url, nullptr);
    if (!transfer)
        return fetched;
    // Redirects are switched off so that the redirect test sees the 302 and its target instead of
    // following it.
    curl_easy_setopt(transfer.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &fetched.body);
    fetched.code = curl_easy_perform(transfer.get());
    // Success is judged by transfer_succeeded from the handle and the curl code together, not by
    // the code alone.
    fetched.succeeded = transfer_succeeded(transfer.get(), fetched.code);
    curl_easy_getinfo(transfer.get(), CURLINFO_RESPONSE_CODE, &fetched.status);
    char* location = nullptr;
    // The redirect URL belongs to the curl handle and is freed with it, so it is copied into a
    // string here.
    curl_easy_getinfo(transfer.get(), CURLINFO_REDIRECT_URL, &location);
    if (location)
        fetched.location = location;
    return fetched;
}

// Parses a description through a temporary file and looks up the Linux entry, reporting through
// found whether there was one.
Installer_Info linux_entry(const std::string& document, bool* found)
{
    Installer_Info info;
    FILE* file = std::tmpfile();
    std::fwrite(document.data(), 1, document.size(), file);
    Installer_List list;
    list.parse(file);
    *found = list.find("Linux", info);
    std::fclose(file);
    return info;
}

} // namespace

TEST_F(Update_Host_Test, ServesADescriptionOfItsInstallerOverHttps)
{
    Fetched description = fetch(address("/update.xml"));
    ASSERT_TRUE(description.succeeded) << description.code;
    bool found = false;
    Installer_Info info = linux_entry(description.body, &found);
    ASSERT_TRUE(found) << description.body;
    EXPECT_EQ(info.url, address(Stand_In_Service::installer_path()));
    EXPECT_EQ(info.filename, "corvid-0.6.0-linux-installer");

    // The test installer program the build made.
    Fetched installer = fetch(info.url);
    ASSERT_TRUE(installer.succeeded);
    // An ELF file begins with 0x7f followed by ELF, so the download is an executable. Its size and
    // sha256 must also match the description.
    EXPECT_EQ(installer.body.compare(0, 4, "\x7f" "ELF"), 0);
    EXPECT_EQ(static_cast<int64_t>(installer.body.size()), info.filesize);
    EXPECT_EQ(sha256_of(installer.body), info.sha256);
}

TEST_F(Update_Host_Test, HooksSetTheBytesOfBoth)
{
    service.set_update_description("<Quillon/>");
    service.set_installer("tiny");
    EXPECT_EQ(fetch(address("/update.xml")).body, "<Quillon/>");
    EXPECT_EQ(fetch(address(Stand_In_Service::installer_path())).body, "tiny");
    // clear_hooks returns both paths to their built-in bytes.
    service.clear_hooks();
    EXPECT_NE(fetch(address("/update.xml")).body, "<Quillon/>");
    EXPECT_NE(fetch(address(Stand_In_Service::installer_path())).body, "tiny");
}

TEST_F(Update_Host_Test, RedirectHook)
{
    service.redirect_responses("/update.xml", address("/elsewhere.xml"));
    // The query string shows that the redirect hook matches on the path alone.
    Fetched reply = fetch(address("/update.xml?x=1"));
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.location, address("/elsewhere.xml"));
}

TEST_F(Update_Host_Test, TheClientTrustsItsCaFileAndStillVerifies)
{
    EXPECT_TRUE(fetch(address("/update.xml")).succeeded);

    // Refused before any answer, whether the system has certificate
    // authorities (none signed this one) or none at all.
    trust("");
    // With no CA file trusted, the host must still be refused. Status 0 and an empty body show
    // that no HTTP answer came.
    Fetched untrusted = fetch(address("/update.xml"));
    EXPECT_FALSE(untrusted.succeeded);
    EXPECT_NE(untrusted.code, CURLE_OK);
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_EQ(untrusted.body, "");
    // Still one request in the log, the first fetch: the refused fetch never reached the host.
    EXPECT_EQ(requests_for("/update.xml"), 1);
}

TEST(Update_Settings, HostFromTheEnvironment)
{
    // Settings are read from the environment each time load_update_settings runs. Unset or empty
    // keeps the default host, and a host:port value goes straight into the https description
    // address.
    unsetenv("CORVID_UPDATE_HOST");
    load_update_settings();
    EXPECT_EQ(update_settings().UPDATE_HOST, "www.quillon.com");
    EXPECT_EQ(update_description_address(), "https://www.quillon.com/update.xml");
    setenv("CORVID_UPDATE_HOST", "127.0.0.1:8471", 1);
    load_update_settings();
    EXPECT_EQ(update_description_address(), "https://127.0.0.1:8471/update.xml");
    setenv("CORVID_UPDATE_HOST", "", 1); // empty: the default stays
    load_update_settings();
    EXPECT_EQ(update_settings().UPDATE_HOST, "www.quillon.com");
    unsetenv("CORVID_UPDATE_HOST");
    // Settings are shared process state, so the defaults are restored for later tests.
    set_update_settings(Update_Settings());
}
