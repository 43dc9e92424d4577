/*
 * Keeps search texts newest first in one list variable of a settings section, opening a fresh
 * settings object on each call; remember_search edits and saves that list, and search_history
 * reads it back by index.
 */
#include "stores/search_history.h"

#include "core/config/ide_config.h"

namespace {

const char SECTION[] = "global";
const char VARIABLE[] = "Search-Text";

} // namespace

void remember_search(const std::string& text)
{
    IDE_Config config;
    IDE_Config_Section* section = config.section(SECTION);
    const int found = section->find_value(VARIABLE, text);
    if (found >= 0)
        section->erase_value(VARIABLE, found);
    section->insert_value(VARIABLE, text, 0);
    // Trims from the end, so with 21 entries only the oldest, at index 20, is dropped.
    while (section->count(VARIABLE) > SEARCH_HISTORY_MAX)
        section->erase_value(VARIABLE, section->count(VARIABLE) - 1);
    config.save();
}

std::vector<std::string> search_history()
{
    IDE_Config config;
    IDE_Config_Section* section = config.section(SECTION);
    std::vector<std::string> texts;
    const int count = section->count(VARIABLE);
    for (int i = 0; i < count; ++i)
        texts.push_back(section->get_value(VARIABLE, i));
    return texts;
}
