#pragma once
// Where the maker publishes its update description, fixed for the life of
// the process and kept out of the settings file.

#include <string>

struct Update_Settings {
    // The maker's web host; may carry ":port".
    std::string UPDATE_HOST = "www.quillon.com";
};

// The settings in force: the defaults until one of the calls below.
const Update_Settings& update_settings();

// Reads CORVID_UPDATE_HOST over the default (unset or empty keeps it).
// Call once on the main thread before any thread starts.
void load_update_settings();

// Replaces the settings; for tests, while no check runs.
void set_update_settings(const Update_Settings& settings);

// The address of the update description: always https.
std::string update_description_address();
