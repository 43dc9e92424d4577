#pragma once
// Tests against the stand-in's update host: the service over https on a
// free loopback port with the certificate the build made, which the client
// trusts through its CA file; the updater's host points at it.

#include "app/updater/engine/installer_info.h"
#include "service/stand_in_service.h"
#include "tests/support/refusing_port.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class Update_Host_Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the updater at `host` ("127.0.0.1:PORT").
    static void use_update_host(const std::string& host);
    // Makes the client trust `certificate_file` (empty: the system's only).
    static void trust(const std::string& certificate_file);

    // "https://HOST:PORT" + path.
    std::string address(const std::string& path) const;
    // How many requests for `path` the host saw.
    int requests_for(const std::string& path) const;

    // A description offering one installer for this platform.
    std::string description(const std::string& version, const std::string& url, int64_t size,
                            const std::string& sha256 = std::string()) const;
    // A description offering `bytes` as the installer at the host's
    // installer path, with their size and digest; sets both on the host.
    void offer_installer(const std::string& bytes, const std::string& version = "0.6.0");

    // Ways the update description cannot be had: each arranges one on the
    // host (after reset_host()).
    struct Failure {
        const char* name;
        std::function<void()> arrange;
    };
    std::vector<Failure> failures();
    // Hooks and requests cleared, the updater pointed at the host, which is trusted.
    void reset_host();

    Stand_In_Service service;
    Temp_Dir dir;
    Refusing_Port closed; // where nothing listens
};

// The SHA-256 digest of `bytes` in hex.
std::string sha256_of(const std::string& bytes);
