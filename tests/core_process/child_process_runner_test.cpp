// The child-process runner: a program started with an argument vector and
// an environment of its own, its two output streams collected apart by
// reader threads, killed and reaped without ever hanging its owner.

#include "core/os/child_process_runner.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Collected {
    std::string output;
    std::string error;
    bool ended = false; // both streams reached their end
};

// Reads both streams through a small buffer until both have ended, or
// `limit` has passed.
Collected collect(IDE_CMD_OS_API& runner, std::chrono::seconds limit = 20s)
{
    Collected got;
    bool output_ended = false, error_ended = false;
    const auto deadline = Clock::now() + limit;
    while (!(output_ended && error_ended) && Clock::now() < deadline) {
        char buffer[7];
        bool idle = true;
        for (auto [read, text, ended] :
             {std::tuple(&IDE_CMD_OS_API::read_output, &got.output, &output_ended),
              std::tuple(&IDE_CMD_OS_API::read_error, &got.error, &error_ended)}) {
            if (*ended)
                continue;
            const int count = (runner.*read)(buffer, sizeof buffer);
            if (count < 0)
                *ended = true;
            if (count > 0) {
                text->append(buffer, count);
                idle = false;
            }
        }
        if (idle)
            std::this_thread::sleep_for(2ms);
    }
    got.ended = output_ended && error_ended;
    return got;
}

bool start_script(IDE_CMD_OS_API& runner, const std::string& script,
                  const std::vector<std::string>& more = {})
{
    std::vector<std::string> arguments = {"-c", script};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runner.start("/bin/sh", arguments, {});
}

std::set<std::string> open_descriptors()
{
    std::set<std::string> names;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

} // namespace

TEST(Child_Process_Runner, KeepsTheTwoStreamsApartWithEveryByte)
{
    IDE_CMD_OS_API runner;
    ASSERT_TRUE(start_script(runner, "printf 'out\\200\\351\\377'; printf 'err\\377\\200\\351' >&2"));
    Collected got = collect(runner);
    EXPECT_TRUE(got.ended);
    EXPECT_EQ(got.output, "out\x80\xE9\xFF");
    EXPECT_EQ(got.error, "err\xFF\x80\xE9");
}

// A script part that waits until the test creates `go`.
std::string wait_for_file(const std::string& go)
{
    return "while [ ! -e '" + go + "' ]; do sleep 0.02; done";
}

TEST(Child_Process_Runner, EachStreamEndsOnItsOwn)
{
    Temp_Dir dir;
    const std::string go = dir / "go";
    IDE_CMD_OS_API runner;
    // Standard error ends while the output stays open until the test says.
    ASSERT_TRUE(start_script(runner, "exec 2>&-; " + wait_for_file(go) + "; printf late"));
    char buffer[8];
    ASSERT_TRUE(wait_until([&] { return runner.read_error(buffer, sizeof buffer) < 0; }));
    EXPECT_EQ(runner.read_output(buffer, sizeof buffer), 0) << "the output has not ended";
    ASSERT_TRUE(write_file(go, ""));
    Collected got = collect(runner);
    EXPECT_TRUE(got.ended);
    EXPECT_EQ(got.output, "late");
}

TEST(Child_Process_Runner, HandsOutOneBlockAtATimeInPieces)
{
    Temp_Dir dir;
    const std::string go = dir / "go";
    IDE_CMD_OS_API runner;
    // The second block comes only once the first has been read.
    ASSERT_TRUE(start_script(runner, "printf abcdef; " + wait_for_file(go) + "; printf gh"));
    char buffer[16];
    int count = 0;
    ASSERT_TRUE(wait_until([&] { return (count = runner.read_output(buffer, 4)) != 0; }));
    EXPECT_EQ(std::string(buffer, std::max(count, 0)), "abcd");
    EXPECT_EQ(runner.read_output(buffer, 0), 0);
    count = runner.read_output(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, std::max(count, 0)), "ef") << "the rest of the first block only";
    ASSERT_TRUE(write_file(go, ""));
    Collected rest = collect(runner);
    EXPECT_EQ(rest.output, "gh");
    EXPECT_EQ(runner.read_output(buffer, sizeof buffer), -1);
}

TEST(Child_Process_Runner, PassesTheArgumentVectorUnjoined)
{
    const std::string spaced = "two words, \"quoted\" $HOME";
    const std::string long_argument(300, 'a');
    // The shell reads its own argument vector back; "exit" keeps it from
    // handing its process to cat.
    const std::string script = "cat /proc/$$/cmdline; exit 0";
    IDE_CMD_OS_API runner;
    ASSERT_TRUE(start_script(runner, script, {"x", spaced, long_argument, ""}));
    const std::string expected = std::string("sh\0-c\0", 6) + script + '\0' + "x" + '\0' + spaced +
                                 '\0' + long_argument + '\0' + '\0';
    EXPECT_EQ(collect(runner).output, expected);
}

TEST(Child_Process_Runner, GivesTheChildOnlyTheEnvironmentListed)
{
    setenv("CORVID_RUNNER_OURS", "kept here", 1);
    const std::string long_value(5000, 'v');
    struct Case {
        std::vector<std::string> environment;
        std::string printed;
    } cases[] = {
        {{}, ""},
        {{"CORVID_RUNNER_TEST=h\xC3\xA9", "CORVID_RUNNER_LONG=" + long_value},
         "CORVID_RUNNER_TEST=h\xC3\xA9\nCORVID_RUNNER_LONG=" + long_value + "\n"},
    };
    for (const Case& c : cases) {
        IDE_CMD_OS_API runner;
        ASSERT_TRUE(runner.start("/usr/bin/env", {}, c.environment));
        EXPECT_EQ(collect(runner).output, c.printed);
    }
    unsetenv("CORVID_RUNNER_OURS");
}

TEST(Child_Process_Runner, ChildInheritsOnlyItsThreeStreams)
{
    IDE_CMD_OS_API other; // holds pipes of its own meanwhile
    ASSERT_TRUE(other.start("/bin/sleep", {"60"}, {}));
    IDE_CMD_OS_API runner;
    ASSERT_TRUE(start_script(runner, "for fd in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; "
                                     "do [ -e /dev/fd/$fd ] && printf \"$fd \"; done; exit 0"));
    EXPECT_EQ(collect(runner).output, "0 1 2 ");
}

TEST(Child_Process_Runner, TerminatesASleepingChild)
{
    IDE_CMD_OS_API runner;
    ASSERT_TRUE(runner.start("/bin/sleep", {"60"}, {}));
    const pid_t child = runner.get_process_id();
    ASSERT_GT(child, 0);
    EXPECT_GT(runner.get_memory_kb(), 0);
    ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(child), 19), 0);
    EXPECT_EQ(runner.get_priority(), 4);

    EXPECT_TRUE(runner.terminate());
    EXPECT_TRUE(collect(runner).ended) << "its streams end as it dies";
    EXPECT_TRUE(wait_until([&] { return !runner.terminate(); })) << "a dead child is not killed";
    EXPECT_EQ(runner.get_memory_kb(), 0);
    EXPECT_EQ(runner.get_process_id(), child) << "the id stays known until the runner goes";
}

TEST(Child_Process_Runner, AMissingProgramLeavesNothingOpen)
{
    const std::set<std::string> before = open_descriptors();
    IDE_CMD_OS_API runner;
    EXPECT_FALSE(runner.start("/nonexistent/corvid-no-such-program", {"x"}, {}));
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(runner.get_process_id(), -1);
    char buffer[4];
    EXPECT_EQ(runner.read_output(buffer, sizeof buffer), -1);
    EXPECT_EQ(runner.read_error(buffer, sizeof buffer), -1);
    EXPECT_FALSE(runner.terminate());
    EXPECT_EQ(runner.get_memory_kb(), 0);
    EXPECT_EQ(runner.get_priority(), 0);

    // Having failed, the runner can still start a program.
    ASSERT_TRUE(start_script(runner, "printf ok"));
    EXPECT_EQ(collect(runner).output, "ok");
}

TEST(Child_Process_Runner, RefusesASecondStart)
{
    IDE_CMD_OS_API runner;
    ASSERT_TRUE(start_script(runner, "printf first; exec sleep 60"));
    const pid_t child = runner.get_process_id();
    const std::set<std::string> before = open_descriptors();
    EXPECT_FALSE(start_script(runner, "printf second"));
    EXPECT_EQ(runner.get_process_id(), child);
    EXPECT_EQ(open_descriptors(), before);

    // Only the first program writes.
    std::string output;
    char buffer[16];
    EXPECT_TRUE(wait_until([&] {
        const int count = runner.read_output(buffer, sizeof buffer);
        output.append(buffer, std::max(count, 0));
        return output.size() >= 5;
    }));
    runner.terminate();
    EXPECT_EQ(output + collect(runner).output, "first");
}

// The destructor kills what still runs, so it never waits on the child: not
// on one that writes without end, nor on one that waits for input, nor on a
// pipe that a grandchild keeps open after the child is gone.
TEST(Child_Process_Runner, DestroyingTheRunnerNeverWaitsForTheChild)
{
    struct Case {
        const char* script;
        bool writes;
        bool prints_grandchild;
    } cases[] = {
        {"while :; do echo spam; done", true, false},
        {"exec cat", false, false},
        {"sleep 60 & echo $! >&2; while :; do echo spam; done", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto runner = std::make_unique<IDE_CMD_OS_API>();
        ASSERT_TRUE(start_script(*runner, c.script));
        const pid_t child = runner->get_process_id();
        std::string error;
        char buffer[64];
        if (c.prints_grandchild) {
            ASSERT_TRUE(wait_until([&] {
                const int count = runner->read_error(buffer, sizeof buffer);
                error.append(buffer, std::max(count, 0));
                return error.find('\n') != std::string::npos;
            }));
        }
        if (c.writes) {
            ASSERT_TRUE(wait_until([&] { return runner->read_output(buffer, sizeof buffer) > 0; }));
        }

        const auto before = Clock::now();
        runner.reset();
        EXPECT_LT(Clock::now() - before, 10s); // not the grandchild's 60 s
        EXPECT_NE(kill(child, 0), 0) << "the child was killed and reaped";
        if (c.prints_grandchild)
            kill(std::stoi(error), SIGKILL); // it only held the pipe open
    }
}

TEST(Child_Process_Runner, PriorityLevels)
{
    struct Case {
        int policy, nice, level;
    } cases[] = {
        {SCHED_FIFO, 0, -1}, {SCHED_RR, 10, -1},  {SCHED_OTHER, -20, 0}, {SCHED_OTHER, -10, 0},
        {SCHED_OTHER, -9, 1}, {SCHED_OTHER, -1, 1}, {SCHED_OTHER, 0, 2},  {SCHED_BATCH, 0, 2},
        {SCHED_IDLE, 0, 2},   {SCHED_OTHER, 1, 3},  {SCHED_OTHER, 9, 3},  {SCHED_OTHER, 10, 4},
        {SCHED_OTHER, 19, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(process_priority_level(c.policy, c.nice), c.level)
            << "policy " << c.policy << ", nice " << c.nice;
    }
}

TEST(Child_Process_Runner, MemoryFromTheStatusText)
{
    const std::string status = "Name:\tsleep\nVmHWM:\t    2000 kB\nVmRSS:\t    1234 kB\n"
                               "RssAnon:\t     100 kB\nVmSwap:\t      16 kB\n";
    EXPECT_EQ(status_memory_kb(status), 1250);
    EXPECT_EQ(status_memory_kb("Name:\tsleep\nVmRSS:\t 512 kB\n"), 512);
    EXPECT_EQ(status_memory_kb("Name:\tzombie\nState:\tZ (zombie)\n"), 0);
}
