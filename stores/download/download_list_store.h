#pragma once
// stores/download: the download list kept in the settings file, its items,
// their file names and the worker that downloads one item.
//
// The download list as the settings file "corvid.xml" keeps it: section
// "download", five variables whose value i belongs to row i. On the GUI
// thread only, as every use of the settings.

#include "stores/download/download_item.h"

#include <memory>
#include <string>
#include <vector>

// "stop" (stopped and unknown), "downloading" or "completed".
const char* stored_state_text(int state);
// The state a stored text names, exact and case-sensitive; anything else
// is DOWNLOAD_UNKNOWN.
int state_from_stored_text(const std::string& text);

// The stored items in row order, as many as there are "video_url" values.
std::vector<Download_Item> read_stored_downloads();
// Replaces the stored list with `items` and saves the file whole; false,
// with the old file kept, when it cannot be written.
bool store_downloads(const std::vector<std::unique_ptr<Download_Item>>& items);
