/*
 * Tests that a stored state text gives its state only on an exact, case-sensitive match. Any other
 * text gives DOWNLOAD_UNKNOWN, which is stored back as "stop".
 */
#include "stores/download/download_list_store.h"

#include <gtest/gtest.h>

TEST(Download_List_Store, StateTexts)
{
    struct Case {
        const char* text;
        int state;
        const char* stored_again;
    };
    const Case cases[] = {
        {"stop", DOWNLOAD_STOPPED, "stop"},
        {"downloading", DOWNLOAD_DOWNLOADING, "downloading"},
        {"completed", DOWNLOAD_COMPLETED, "completed"},
        {"Stop", DOWNLOAD_UNKNOWN, "stop"},
        {"", DOWNLOAD_UNKNOWN, "stop"},
        {"completed ", DOWNLOAD_UNKNOWN, "stop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state_from_stored_text(c.text), c.state) << c.text;
        EXPECT_STREQ(stored_state_text(state_from_stored_text(c.text)), c.stored_again) << c.text;
    }
}
