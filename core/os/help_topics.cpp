/*
 * Maps topic names to pages of the help file and hands the resulting address to a replaceable
 * viewer hook.
 */
#include "core/os/help_topics.h"

#include <cstring>

const Help_Topic HELP_TOPICS[12] = {
    {"Help", "about.html"},
    {"FAQ", "faq.html"},
    {"Preference", "preference.html"},
    {"Config External Command", "external_command.html"},
    {"Config File Session", "file_session.html"},
    {"Find and Replace", "find_replace.html"},
    {"Config Styler", "styler.html"},
    {"Goto Line", "goto.html"},
    {"Config Snippet", "snippet.html"},
    {"Window List", "window_list.html"},
    {"Config FTP", "ftp.html"},
    {"Macro", "macro.html"},
};

const char* const HELP_FILE = "doc/corvid-help.chm";

namespace {

// No help viewer exists on this platform: the default shows nothing.
Help_Viewer& help_viewer()
{
    // Default-constructed, so empty: the check in show_help_topic skips the call until
    // set_help_viewer installs a viewer.
    static Help_Viewer viewer;
    return viewer;
}

} // namespace

std::string help_topic_address(const char* topic)
{
    if (topic) {
        // The first exact match wins; for example, "FAQ" gives HELP_FILE followed by
        // "::/faq.html".
        for (const Help_Topic& known : HELP_TOPICS)
            if (std::strcmp(known.topic, topic) == 0)
                return std::string(HELP_FILE) + "::/" + known.page;
    }
    return HELP_FILE;
}

void set_help_viewer(Help_Viewer viewer)
{
    help_viewer() = std::move(viewer);
}

int show_help_topic(const char* topic)
{
    const std::string address = help_topic_address(topic);
    if (help_viewer())
        help_viewer()(address);
    // Returns 1 whether or not a viewer showed anything.
    return 1;
}
