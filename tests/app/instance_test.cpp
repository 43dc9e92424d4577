// Whole-program start-up: one instance per display, and what a start leaves
// in its home directory.

#include "core/os/instance.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Polls the display until the first instance's frame shows.
bool wait_for_instance(Background_Program& program, std::chrono::seconds limit)
{
    // Polls every 100 ms until the deadline, returning false at once if the program has exited, so
    // a failed start fails fast instead of waiting out the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!program.running())
            return false;
        if (find_running_instance())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(Single_Instance, SecondStartEndsWithCodeOneAndTouchesNothing)
{
    Temp_Dir first_home, second_home;
    // Checked first, because an instance already on the display would make the first start the
    // second one.
    ASSERT_FALSE(find_running_instance()) << "another instance is already on this display";

    Background_Program first({CORVID_EXE}, {{"HOME", first_home.path()}});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(wait_for_instance(first, std::chrono::seconds(60)))
        << "the first instance never showed its frame";
    // The first instance creates its settings directory under its own HOME as it starts.
    EXPECT_TRUE(path_exists(first_home / ".corvid"));

    // The second start uses a different HOME, so an empty second_home shows it quit before
    // creating a settings directory.
    Program_Result second = run_program({CORVID_EXE}, {{"HOME", second_home.path()}});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_FALSE(path_exists(second_home / ".corvid"));

    EXPECT_TRUE(first.running()) << "the first instance is not disturbed";
}
