/*
 * Counts live instances on the shared section set, so that only the first one reads the file and
 * only the last one drops every section. Any section lookup that fails falls back to this object's
 * own section.
 */
#include "core/config/ide_config.h"

#include "core/config/config_sections.h"
#include "core/os/paths.h"

IDE_Config::IDE_Config()
{
    Config_Sections& shared = config_sections();
    if (shared.instance_count == 0) {
        path = config_directory ? std::string(config_directory) + "/corvid.xml" : "corvid.xml";
        // The path is kept even when load fails, so a missing file is created on the first save.
        load(path.c_str());
    }
    ++shared.instance_count;
}

IDE_Config::~IDE_Config()
{
    Config_Sections& shared = config_sections();
    if (--shared.instance_count == 0)
        shared.sections.clear();
}

IDE_Config_Section* IDE_Config::section(const char* name)
{
    IDE_Config_Section* found = find_or_create_config_section(name ? name : "");
    return found ? found : &own_section;
}

bool IDE_Config::save()
{
    return !path.empty() && write(path.c_str());
}
