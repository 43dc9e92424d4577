#include "app/updater/engine/update_settings.h"

#include <cstdlib>

namespace {

// Never destroyed: the checker thread may still read it while the process exits.
Update_Settings& settings()
{
    static Update_Settings* in_force = new Update_Settings;
    return *in_force;
}

} // namespace

const Update_Settings& update_settings()
{
    return settings();
}

void load_update_settings()
{
    Update_Settings loaded;
    const char* host = std::getenv("CORVID_UPDATE_HOST");
    if (host && *host)
        loaded.UPDATE_HOST = host;
    settings() = loaded;
}

void set_update_settings(const Update_Settings& value)
{
    settings() = value;
}

std::string update_description_address()
{
    return "https://" + settings().UPDATE_HOST + "/update.xml";
}
