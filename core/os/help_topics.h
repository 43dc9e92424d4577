#pragma once
// Opening the compiled help file at the page of a named topic. Showing the
// page is a hook that does nothing until someone installs a viewer.

#include <functional>
#include <string>

struct Help_Topic {
    const char* topic;
    const char* page;
};

// Searched in this order; names compare exactly, case included.
extern const Help_Topic HELP_TOPICS[12];

// The help file, relative to the current directory.
extern const char* const HELP_FILE;

// "<help file>::/<page>" for a known topic, the help file alone otherwise
// (a null topic included).
std::string help_topic_address(const char* topic);

// Receives the address of every page that is asked for.
using Help_Viewer = std::function<void(const std::string& address)>;
void set_help_viewer(Help_Viewer viewer);

// Hands the topic's address to the viewer; always 1.
int show_help_topic(const char* topic);
