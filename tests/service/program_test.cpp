/*
 * Runs the built service program as a child and checks its command line. It covers the address
 * lines the program prints, serving over HTTP and HTTPS, and a normal exit on SIGTERM and SIGINT.
 * It also checks exit codes 2 and 1 for bad arguments and taken ports. Service_Program puts the
 * child's standard output on a pipe and reads lines with a deadline. end_with signals, drains and
 * reaps the child, and the destructor kills any child left.
 */
#include "service/stand_in_service.h"
#include "tests/service/http_fetch.h"
#include "tests/support/process.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// corvid-service with its standard output on a pipe.
class Service_Program {
public:
    explicit Service_Program(const std::vector<std::string>& arguments)
    {
        int fds[2];
        // The close-on-exec flag keeps the read end out of the child. dup2 gives the child a
        // standard output without that flag. If the pipe fails, pid and out stay -1.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        // posix_spawn takes mutable char pointers, so they point into a local copy that outlives
        // the call. argv[0] must be a path, as posix_spawn does not search PATH.
        std::vector<std::string> texts = arguments;
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must be closed, or reads would never see the end of output once
        // the child exits.
        close(fds[1]);
        out = fds[0];
    }

    ~Service_Program()
    {
        // pid is -1 after a failed spawn or once end_with has reaped the child, so only a live
        // child is killed.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }

    // The output up to its next line end, or all the rest when it ends (or
    // `deadline_ms` passes) first.
    std::string next_line(int deadline_ms)
    {
        while (pending.find('\n') == std::string::npos && read_some(pending, deadline_ms)) {
        }
        const size_t end = pending.find('\n');
        std::string line = pending.substr(0, end);
        // Without a line end, end is npos, so substr takes everything and erase clears everything.
        // Pending "a\nb" yields "a" and keeps "b".
        pending.erase(0, end == std::string::npos ? end : end + 1);
        return line;
    }

    // Sends `signal`; the exit status once the output closes, or -1 when it
    // stays open past `deadline_ms`.
    int end_with(int signal, int deadline_ms)
    {
        kill(pid, signal);
        std::string rest;
        bool ended = false;
        while (!ended && read_some(rest, deadline_ms, &ended)) {
        }
        // On a timeout pid stays set, so the destructor still kills and reaps the child.
        if (!ended)
            return -1;
        int status = -1;
        waitpid(pid, &status, 0); // exiting: its output has closed
        pid = -1;
        return status;
    }

private:
    // False at the end of the output (`ended` set) or when nothing comes in time.
    bool read_some(std::string& into, int deadline_ms, bool* ended = nullptr)
    {
        pollfd fd = {out, POLLIN, 0};
        // Zero is a timeout and negative a poll error; both report nothing in time.
        if (poll(&fd, 1, deadline_ms) <= 0)
            return false;
        char buffer[256];
        ssize_t count = read(out, buffer, sizeof buffer);
        if (count <= 0) {
            if (ended)
                *ended = true;
            return false;
        }
        into.append(buffer, count);
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    std::string pending; // read, not yet returned
};

} // namespace

TEST(Service_Program, PrintsItsAddressServesAndStopsOnSignal)
{
    for (int signal : {SIGTERM, SIGINT}) {
        Service_Program program({CORVID_SERVICE_EXE, "--port", "0"});
        // With port 0 the program serves on a port it reports; its first output line is that
        // address.
        std::string address = program.next_line(30000);
        ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
        Fetch_Result feed = fetch(address + "/feeds/api/standardfeeds/most_viewed?start-index=1&format=5&max-results=50");
        EXPECT_EQ(feed.status, 200);
        EXPECT_NE(feed.body.find("<openSearch:totalResults>"), std::string::npos);
        int status = program.end_with(signal, 30000);
        // WIFEXITED demands a normal exit, so the program must handle each signal and return 0
        // rather than be killed by it.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(Service_Program, RefusesArgumentsItDoesNotKnow)
{
    // A missing port value, the equals form and an unknown option all count as usage errors.
    for (const char* argument : {"--port", "--port=8080", "--verbose"}) {
        Program_Result result = run_program({CORVID_SERVICE_EXE, argument});
        EXPECT_EQ(result.exit_code, 2) << argument;
        EXPECT_NE(result.err.find("usage: corvid-service"), std::string::npos) << argument;
    }
    Program_Result result = run_program({CORVID_SERVICE_EXE, "--port", "70000"});
    EXPECT_EQ(result.exit_code, 2);
}

TEST(Service_Program, RunsTheUpdateHostOverHttpsBesideTheService)
{
    Service_Program program({CORVID_SERVICE_EXE, "--port", "0", "--https-port", "0"});
    const std::string address = program.next_line(30000);
    const std::string update_address = program.next_line(30000);
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    ASSERT_EQ(update_address.rfind("https://127.0.0.1:", 0), 0u) << update_address;
    Fetch_Options trusting;
    // Trusting only the certificate built for "service" lets the TLS handshake succeed.
    trusting.ca_file = Stand_In_Service::build_certificate("service").certificate_file;
    Fetch_Result description = fetch(update_address + "/update.xml", trusting);
    EXPECT_EQ(description.code, CURLE_OK);
    EXPECT_EQ(description.status, 200);
    EXPECT_NE(description.body.find("<OS>Linux</OS>"), std::string::npos);
    // Its certificate is its own: nobody else trusts it, so a transfer with
    // only the system's authorities (or none at all) is refused before any
    // answer comes.
    Fetch_Result untrusted = fetch(update_address + "/update.xml");
    EXPECT_NE(untrusted.code, CURLE_OK);
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_EQ(untrusted.body, "");
}

TEST(Service_Program, SaysWhichPortIsTaken)
{
    Stand_In_Service holder;
    ASSERT_TRUE(holder.start());
    const std::string taken = std::to_string(holder.port());
    for (const char* option : {"--port", "--https-port"}) {
        Program_Result result = run_program({CORVID_SERVICE_EXE, option, taken});
        EXPECT_EQ(result.exit_code, 1) << option;
        EXPECT_NE(result.err.find("port " + taken + ": is it taken?"), std::string::npos)
            << option << ": " << result.err;
    }
}
