/*
 * Maps the download list to and from the "download" section of IDE_Config, with one indexed value
 * per variable and row. Reading builds plain items; storing clears all five variables, writes them
 * back row by row and saves the file.
 */
#include "stores/download/download_list_store.h"

#include "core/config/ide_config.h"

#include <cstdlib>

namespace {

const char SECTION[] = "download";
// Every stored variable, cleared before writing so that rows of a longer old list do not remain.
const char* const VARIABLES[] = {"state", "video_url", "video_title", "video_filepath",
                                 "video_filesize"};

} // namespace

const char* stored_state_text(int state)
{
    switch (state) {
    case DOWNLOAD_DOWNLOADING: return "downloading";
    case DOWNLOAD_COMPLETED: return "completed";
    default: return "stop";
    }
}

int state_from_stored_text(const std::string& text)
{
    if (text == "stop")
        return DOWNLOAD_STOPPED;
    if (text == "downloading")
        return DOWNLOAD_DOWNLOADING;
    if (text == "completed")
        return DOWNLOAD_COMPLETED;
    return DOWNLOAD_UNKNOWN;
}

std::vector<Download_Item> read_stored_downloads()
{
    IDE_Config config;
    IDE_Config_Section* section = config.section(SECTION);
    // The row count comes from "video_url" alone.
    std::vector<Download_Item> items(section->count("video_url"));
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        Download_Item& item = items[i];
        item.state = state_from_stored_text(section->get_value("state", index));
        item.video_url = section->get_value("video_url", index);
        item.video_title = section->get_value("video_title", index);
        item.video_filepath = section->get_value("video_filepath", index);
        // Sizes may pass what an int holds.
        item.video_filesize = std::strtoll(section->get_value("video_filesize", index).c_str(), nullptr, 10);
    }
    return items;
}

bool store_downloads(const std::vector<std::unique_ptr<Download_Item>>& items)
{
    IDE_Config config;
    IDE_Config_Section* section = config.section(SECTION);
    for (const char* name : VARIABLES)
        section->clear_values(name);
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        const Download_Item& item = *items[i];
        // DOWNLOAD_STOPPED and DOWNLOAD_UNKNOWN both store "stop", so either reads back as
        // DOWNLOAD_STOPPED.
        section->set_value("state", stored_state_text(item.state), index);
        section->set_value("video_url", item.video_url, index);
        section->set_value("video_title", item.video_title, index);
        section->set_value("video_filepath", item.video_filepath, index);
        section->set_value("video_filesize", std::to_string(item.video_filesize.load()), index);
    }
    return config.save();
}
