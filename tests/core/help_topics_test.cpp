// The help-topic lookup: which address each topic asks the viewer to show.

#include "core/os/help_topics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Installs a viewer that records each requested address instead of showing it. TearDown removes
// it, so no later test calls into a destroyed fixture.
class Help_Topics : public testing::Test {
protected:
    void SetUp() override
    {
        set_help_viewer([this](const std::string& address) { shown.push_back(address); });
    }
    void TearDown() override { set_help_viewer(nullptr); }

    std::vector<std::string> shown;
};

} // namespace

TEST_F(Help_Topics, EachTopicShowsItsAddress)
{
    // Only exact topic names, compared with case, map to a page inside the help file. Any other
    // text, an empty string or null falls back to the help file itself. Every call returns 1.
    struct Case {
        const char* topic;
        const char* address;
    } cases[] = {
        {"FAQ", "doc/corvid-help.chm::/faq.html"},
        {"Macro", "doc/corvid-help.chm::/macro.html"},
        {"Config External Command", "doc/corvid-help.chm::/external_command.html"},
        {"faq", "doc/corvid-help.chm"}, // names compare with their case
        {"FAQ ", "doc/corvid-help.chm"},
        {"Video List", "doc/corvid-help.chm"},
        {"", "doc/corvid-help.chm"},
        {nullptr, "doc/corvid-help.chm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic ? c.topic : "(null)");
        shown.clear();
        EXPECT_EQ(show_help_topic(c.topic), 1);
        EXPECT_EQ(shown, std::vector<std::string>{c.address});
    }
}

TEST_F(Help_Topics, WithoutAViewerNothingIsShown)
{
    // With the viewer removed the call still returns 1, and the recording lambda is never reached.
    set_help_viewer(nullptr);
    EXPECT_EQ(show_help_topic("FAQ"), 1);
    EXPECT_TRUE(shown.empty());
}
