/*
 * Tests the global core log: records keep a level, formatted text and a time, are read back by
 * index, are cut to a bounded length, are removed by clamped ranges and are announced to one
 * listener. Each test clears the log in SetUp and TearDown. TearDown detaches the listener before
 * clearing, so no later test reaches a listener from a finished test body.
 */
#include "core/registry/core_log.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records every callback in call order, copying the text at the moment it arrives, so whole
// sequences of removals and additions can be compared.
struct Recording_Listener : Core_Log_Listener {
    std::vector<std::pair<int, int>> removed;
    std::vector<std::string> added;
    void on_records_removed(int first, int last) override { removed.emplace_back(first, last); }
    void on_record_added(Core_Log_Record* record) override { added.push_back(record->text); }
};

class Core_Log : public testing::Test {
protected:
    void SetUp() override { core_log_clear(); }
    void TearDown() override
    {
        core_log_set_listener(nullptr);
        core_log_clear();
    }
};

std::string text_at(int index)
{
    Core_Log_Record record;
    return core_log_get(index, &record) ? record.text : "<none>";
}

} // namespace

TEST_F(Core_Log, LevelsAndFormatting)
{
    core_log_0x10("a %d", 1);
    core_log_0x41("b %s", "x");
    core_log(0x77, "c");
    ASSERT_EQ(core_log_count(), 3);
    const int levels[] = {0x10, 0x41, 0x77};
    const char* texts[] = {"a 1", "b x", "c"};
    for (int i = 0; i < 3; ++i) {
        Core_Log_Record record;
        ASSERT_TRUE(core_log_get(i, &record));
        EXPECT_EQ(record.level, levels[i]);
        EXPECT_STREQ(record.text, texts[i]);
        EXPECT_GT(record.time, 0);
    }
    // The fields are prefilled so the test can see that a failed lookup leaves the record
    // unwritten.
    Core_Log_Record untouched{5, 6, nullptr};
    EXPECT_FALSE(core_log_get(3, &untouched));
    EXPECT_FALSE(core_log_get(-1, &untouched));
    EXPECT_EQ(untouched.level, 5);
}

// Stored text holds at most 511 bytes, and a UTF-8 character that would cross that limit is
// dropped whole. With 510 'a' and then "é", the character needs bytes 510 and 511, so only the
// 'a's stay. With 509 'a' it ends at byte 510 and fits. A three-byte character after 509 'a' would
// need byte 511 and is dropped.
TEST_F(Core_Log, LongTextsAreCutOnACharacterBoundary)
{
    struct Case {
        std::string text, stored;
    } cases[] = {
        {std::string(600, 'a'), std::string(511, 'a')},
        {std::string(511, 'a'), std::string(511, 'a')},
        // "é" is two bytes; the one starting at byte 510 does not fit whole.
        {std::string(510, 'a') + "\xC3\xA9" + "b", std::string(510, 'a')},
        {std::string(509, 'a') + "\xC3\xA9" + "b", std::string(509, 'a') + "\xC3\xA9"},
        {std::string(509, 'a') + "\xE6\x97\xA5", std::string(509, 'a')},
    };
    for (const Case& c : cases) {
        core_log_clear();
        // Passing the text through "%s" keeps any percent sign in it from being read as a format
        // directive.
        core_log_0x11("%s", c.text.c_str());
        EXPECT_EQ(text_at(0), c.stored) << "length " << c.text.size();
    }
}

// Removal takes an inclusive first..last range, clamps it to the stored records and returns how
// many went. The listener hears only non-empty clamped ranges. Trace over five records: (1,2)
// drops "1" and "2", leaving 0,3,4. (-4,0) clamps to 0..0. (5,9) and (1,0) remove nothing and are
// not reported. (0,1000) clamps to 0..1.
TEST_F(Core_Log, RemoveClampsItsRangeAndReportsWhatWent)
{
    Recording_Listener listener;
    core_log_set_listener(&listener);
    for (const char* text : {"0", "1", "2", "3", "4"})
        core_log_0x11("%s", text);
    EXPECT_EQ(listener.added, (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    EXPECT_EQ(core_log_remove(1, 2), 2);
    EXPECT_EQ(text_at(1), "3") << "later records move down";
    EXPECT_EQ(core_log_remove(-4, 0), 1);
    EXPECT_EQ(core_log_remove(5, 9), 0);
    EXPECT_EQ(core_log_remove(1, 0), 0);
    EXPECT_EQ(core_log_remove(0, 1000), 2);
    EXPECT_EQ(core_log_count(), 0);
    EXPECT_EQ(listener.removed,
              (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}, {0, 1}}));
}

// Clearing is silent even with a listener set, so a listener cannot mirror the log through removal
// callbacks alone.
TEST_F(Core_Log, ClearDoesNotTellTheListener)
{
    Recording_Listener listener;
    core_log_0x11("x");
    core_log_set_listener(&listener);
    core_log_clear();
    EXPECT_EQ(core_log_count(), 0);
    EXPECT_TRUE(listener.removed.empty());
}
