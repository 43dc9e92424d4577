/*
 * Tests remember_search and search_history, which keep recent search texts in "corvid.xml" in the
 * configured directory. The history lists the newest first, holds at most 20 texts, and drops the
 * earlier copy when a text is searched again. Texts are compared byte for byte, so case, trailing
 * spaces and composed versus decomposed accents make separate entries.
 */
#include "core/os/paths.h"
#include "stores/search_history.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class Search_History : public testing::Test {
protected:
    void SetUp() override { set_config_directory(dir.path()); }
    void TearDown() override { set_config_directory("config"); }

    Temp_Dir dir;
};

// "s<from>" to "s<to>", counting up or down.
std::vector<std::string> numbered(int from, int to)
{
    std::vector<std::string> texts;
    const int step = from <= to ? 1 : -1;
    // The loop stops one step past to, so both ends are included: numbered(20, 1) gives s20 down
    // to s1.
    for (int i = from; i != to + step; i += step)
        texts.push_back("s" + std::to_string(i));
    return texts;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> texts;
    for (const auto& part : parts)
        texts.insert(texts.end(), part.begin(), part.end());
    return texts;
}

} // namespace

TEST_F(Search_History, KeepsTheNewestSearchesOnceEach)
{
    struct Case {
        std::vector<std::string> searched;
        std::vector<std::string> history;
    };
    const std::string composed = "caf\xC3\xA9";    // é as one character
    const std::string decomposed = "cafe\xCC\x81"; // e and a combining accent
    // With 21 searches the newest 20 stay, s21 down to s2. Searching s5 again moves it to the
    // front, giving s5, then s20 to s6, then s4 to s1.
    const Case cases[] = {
        {{"penguin"}, {"penguin"}},
        {{"penguin", "ice", "penguin"}, {"penguin", "ice"}},
        {{"ice", "Ice", "ice "}, {"ice ", "Ice", "ice"}},
        {{composed, decomposed}, {decomposed, composed}},
        {{"   "}, {"   "}},
        {numbered(1, 20), numbered(20, 1)},
        {numbered(1, 21), numbered(21, 2)}, // the oldest goes
        {joined({numbered(1, 20), {"s5"}}), joined({{"s5"}, numbered(20, 6), numbered(4, 1)})},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty settings file.
        std::remove((dir / "corvid.xml").c_str());
        for (const std::string& text : c.searched)
            remember_search(text);
        EXPECT_EQ(search_history(), c.history);
    }
}
