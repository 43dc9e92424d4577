#pragma once
// One installer entry of an update description.

#include <cstdint>
#include <string>

struct Installer_Info {
    int major = 0;
    int minor = 0;
    int micro = 0;
    std::string os;
    std::string url;
    std::string filename;
    int64_t filesize = 0;
    // 64 hexadecimal digits of the file's SHA-256 digest; empty when the
    // description gives none.
    std::string sha256;
};

// The three numbers of a "major.minor.micro" text, read like "%d.%d.%d":
// numbers that are missing stay 0.
void read_version(const char* text, int& major, int& minor, int& micro);

// True when `installer` is a later version than `version` ("0.5.0").
bool is_newer_than(const Installer_Info& installer, const char* version);
