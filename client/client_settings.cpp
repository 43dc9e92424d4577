/*
 * Keeps one process-wide Client_Settings, handed out by reference and overwritten whole by
 * assignment; load_client_settings gathers the environment into a local copy first and assigns it
 * in one step.
 */
#include "client/client_settings.h"

#include <cstdlib>

namespace {

// Never destroyed: threads may still read the settings while the process exits.
Client_Settings& settings()
{
    static Client_Settings* in_force = new Client_Settings;
    return *in_force;
}

// An unset variable leaves `value` as it is; an empty one does too when `keep_default_when_empty`
// is set, and otherwise clears it.
void read_environment(const char* name, std::string& value, bool keep_default_when_empty)
{
    const char* text = std::getenv(name);
    if (!text || (keep_default_when_empty && !*text))
        return;
    value = text;
}

} // namespace

const Client_Settings& client_settings()
{
    return settings();
}

void load_client_settings()
{
    Client_Settings loaded;
    read_environment("CORVID_FEED_HOST", loaded.FEED_HOST, true);
    read_environment("CORVID_WEB_HOST", loaded.WEB_HOST, true);
    read_environment("CORVID_ACCOUNT_HOST", loaded.ACCOUNT_HOST, true);
    read_environment("CORVID_DEVELOPER_KEY", loaded.DEVELOPER_KEY, false);
    read_environment("CORVID_CLIENT_ID", loaded.CLIENT_ID, false);
    read_environment("CORVID_CA_FILE", loaded.CA_FILE, false);
    settings() = loaded;
}

void set_client_settings(const Client_Settings& value)
{
    settings() = value;
}
