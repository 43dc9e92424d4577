#pragma once
// stores: what the panes keep and fetch, without a window (no toolkit
// header here): the bookmarks (bookmarks/), the download list and its
// workers (download/) and the search history.
//
// The texts searched from the Video List pane, newest first, kept in the
// list variable "Search-Text" of the settings section "global". GUI
// thread only, like the settings store.

#include <string>
#include <vector>

constexpr int SEARCH_HISTORY_MAX = 20;

// Puts `text` first, dropping an equal older copy (bytes compared exactly)
// and whatever falls beyond the newest SEARCH_HISTORY_MAX, and saves the
// settings file. A file that cannot be written loses the change.
void remember_search(const std::string& text);

// The texts, newest first.
std::vector<std::string> search_history();
