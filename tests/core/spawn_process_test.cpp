// Starting a program with an argument vector and only the descriptors given.

#include "core/os/spawn_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `script` under /bin/sh with its standard output into a pipe, and
// returns what it wrote; `request` supplies everything else.
std::string output_of(Spawn_Request request, const std::string& script)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return "no pipe";
    request.path = "/bin/sh";
    if (request.arguments.empty())
        request.arguments = {"sh"};
    request.arguments.insert(request.arguments.begin() + 1, {"-c", script});
    request.output = pipe_ends[1];
    pid_t child = spawn_process(request);
    close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    close(pipe_ends[0]);
    if (child < 0)
        return "not started";
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

TEST(Spawn_Process, passes_the_argument_vector_unjoined)
{
    Spawn_Request request;
    request.arguments = {"sh"};
    const std::string spaced = "two words \"and\" 'quotes' ; $HOME";
    request.arguments.push_back("first"); // becomes $0 after -c script
    request.arguments.push_back(spaced);
    EXPECT_EQ(output_of(request, "printf '%s|%s' \"$0\" \"$1\""), "first|" + spaced);
}

TEST(Spawn_Process, gives_the_child_only_its_three_descriptors)
{
    int leaked = open("/dev/null", O_RDONLY); // no close-on-exec on purpose
    ASSERT_GE(leaked, 3);
    std::string script = "for fd in 0 1 2 " + std::to_string(leaked) +
                         "; do [ -e /dev/fd/$fd ] && printf 'o' || printf 'c'; done";
    Spawn_Request request;
    EXPECT_EQ(output_of(request, script), "oooc");
    // Standard input is /dev/null: reading it ends at once.
    EXPECT_EQ(output_of(request, "cat; printf end"), "end");
    close(leaked);
}

TEST(Spawn_Process, replaces_the_environment_when_given_one)
{
    std::vector<std::string> environment = {"CORVID_SPAWN_TEST=\xC3\xA9t\xC3\xA9"};
    Spawn_Request request;
    request.environment = &environment;
    EXPECT_EQ(output_of(request, "printf '%s|%s' \"$CORVID_SPAWN_TEST\" \"${HOME-unset}\""),
              "\xC3\xA9t\xC3\xA9|unset");
}

TEST(Spawn_Process, starts_a_session_of_its_own_when_asked)
{
    const std::string script = "set -- $(cat /proc/$$/stat); [ \"$6\" = \"$$\" ] && printf own || printf inherited";
    Spawn_Request request;
    EXPECT_EQ(output_of(request, script), "inherited");
    request.new_session = true;
    EXPECT_EQ(output_of(request, script), "own");
}

TEST(Spawn_Process, a_missing_program_fails_to_start)
{
    Spawn_Request request;
    request.path = "/nonexistent/program";
    request.arguments = {"program"};
    errno = 0;
    EXPECT_EQ(spawn_process(request), -1);
    EXPECT_EQ(errno, ENOENT);
    request.arguments.clear();
    EXPECT_EQ(spawn_process(request), -1);
}

TEST(Spawn_Process, base_names)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {{"/tmp/setup.bin", "setup.bin"}, {"setup", "setup"}, {"/a/b/", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(path_base_name(c.path), c.base) << c.path;
}

} // namespace
