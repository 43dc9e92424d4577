#pragma once
// The process-wide sections that every live IDE_Config shares.

#include "core/config/ide_config_section.h"

#include <map>
#include <memory>
#include <string>

struct Config_Sections {
    // Ordered by byte-wise ascending name; owns the sections.
    std::map<std::string, std::unique_ptr<IDE_Config_Section>> sections;
    int instance_count = 0;
};

// Never destroyed, so an IDE_Config that outlives static destruction still
// finds it.
Config_Sections& config_sections();

// The section of that name, created and inserted when missing; null when
// it cannot be.
IDE_Config_Section* find_or_create_config_section(const std::string& name);
