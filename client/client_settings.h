#pragma once
// Settings of the video service client, fixed for the life of the process
// and kept out of the settings file.

#include <string>

struct Client_Settings {
    // Hosts may carry ":port".
    std::string FEED_HOST = "gdata.youtube.com";
    std::string WEB_HOST = "www.youtube.com";
    std::string ACCOUNT_HOST = "www.google.com";
    // Issued by the service; never logged, never compiled in.
    std::string DEVELOPER_KEY;
    std::string CLIENT_ID;
    std::string CLIENT_SOURCE = "Yajcdsw-Kqoecr-5";
    // The login always goes over "https". Only a test program, whose
    // stand-in account host speaks plain HTTP, sets "http" here, in code:
    // no environment variable or file reaches it.
    std::string ACCOUNT_SCHEME = "https";
    // A file of certificates that https transfers trust besides the
    // system's, for a host with a certificate of its own (the stand-in
    // service's); empty means none. Verification itself stays on.
    std::string CA_FILE;
};

// The settings in force: the defaults until one of the calls below.
const Client_Settings& client_settings();

// Reads CORVID_FEED_HOST, CORVID_WEB_HOST, CORVID_ACCOUNT_HOST,
// CORVID_DEVELOPER_KEY, CORVID_CLIENT_ID and CORVID_CA_FILE over the defaults (an unset or
// empty host keeps its default). Call once on the main thread before any
// thread starts.
void load_client_settings();

// Replaces the settings; for tests, before any client thread starts.
void set_client_settings(const Client_Settings& settings);
