/*
 * Keeps the process-wide container of named config sections and finds or adds one by name.
 */
#include "core/config/config_sections.h"

#include <exception>

Config_Sections& config_sections()
{
    // Never deleted, so the container stays usable during static destruction.
    static Config_Sections* shared = new Config_Sections;
    return *shared;
}

IDE_Config_Section* find_or_create_config_section(const std::string& name)
{
    auto& sections = config_sections().sections;
    auto found = sections.find(name);
    if (found != sections.end())
        return found->second.get();
    try {
        auto section = std::make_unique<IDE_Config_Section>();
        IDE_Config_Section* created = section.get();
        sections.emplace(name, std::move(section));
        return created;
    } catch (const std::exception&) {
        // A failed allocation yields null instead of throwing; callers must check.
        return nullptr;
    }
}
