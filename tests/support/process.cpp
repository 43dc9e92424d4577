/*
 * Starts programs with posix_spawn from an argument vector and an environment copied from this
 * process with the given changes applied. run_program connects the child's stdout and stderr to
 * two pipes, polls both until each reaches end of stream, kills the child with SIGKILL once the
 * deadline passes, and then reaps it for its exit code. Background_Program sends stdout to
 * /dev/null and keeps the pid. Once waitpid reaps the child, it stores the status, so running and
 * stop can be called again without waiting a second time.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Keeps each inherited variable whose name the changes do not mention, then appends each change
// that has a value. For example, {PATH: nullopt, X: "1"} drops PATH and any inherited X, then
// appends X=1.
std::vector<std::string> changed_environment(const Environment_Changes& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        if (!changes.count(name))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            result.push_back(name + "=" + *value);
    return result;
}

// The pointers point into `texts`, so they are valid only while those strings live unchanged. The
// trailing null ends the array, as posix_spawn requires.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

pid_t spawn(const std::vector<std::string>& arguments, const Environment_Changes& changes,
            posix_spawn_file_actions_t* actions)
{
    std::vector<std::string> argv_texts(arguments);
    std::vector<std::string> env_texts = changed_environment(changes);
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = pointers(env_texts);
    pid_t pid = -1;
    // argv[0] is used as a path: posix_spawn, unlike posix_spawnp, does not search PATH.
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Makes a single read of up to 4096 bytes. End of file or an error leaves `into` unchanged, which
// the caller takes as end of stream.
void drain(int fd, std::string& into)
{
    char buffer[4096];
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0)
        into.append(buffer, count);
}

} // namespace

Program_Result run_program(const std::vector<std::string>& arguments,
                           const Environment_Changes& environment, std::chrono::seconds limit)
{
    Program_Result result;
    int out_pipe[2], err_pipe[2];
    // Close-on-exec keeps the original pipe ends out of the child; only the copies on descriptors
    // 1 and 2 survive its exec.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    pid_t pid = spawn(arguments, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends, or neither pipe would ever reach end of stream and the
    // loop would run until the kill.
    close(out_pipe[1]);
    close(err_pipe[1]);

    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    while (pid > 0 && open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 && !killed) {
            kill(pid, SIGKILL); // its pipes close, which ends this loop
            killed = true;
        }
        // After the kill, poll waits with no timeout and relies on the child's pipes closing.
        int wait_ms = killed ? -1 : static_cast<int>(left.count());
        if (poll(fds, 2, wait_ms) < 0 && errno != EINTR)
            break;
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP)))
                continue;
            std::string& into = &fd == &fds[0] ? result.out : result.err;
            size_t before = into.size();
            drain(fd.fd, into);
            // A hang-up with no data left reads zero bytes, which retires that stream.
            if (into.size() == before) { // end of stream
                fd.fd = -1;
                --open_count;
            }
        }
    }
    close(out_pipe[0]);
    close(err_pipe[0]);

    int status = 0;
    // A child that was killed or ended by a signal leaves exit_code at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    return result;
}

Background_Program::Background_Program(const std::vector<std::string>& arguments,
                                       const Environment_Changes& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid = spawn(arguments, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
}

Background_Program::~Background_Program()
{
    stop();
}

bool Background_Program::running()
{
    if (pid <= 0 || status)
        return false;
    int result = 0;
    if (waitpid(pid, &result, WNOHANG) == pid) {
        status = result;
        return false;
    }
    return true;
}

int Background_Program::stop()
{
    if (pid > 0 && running()) {
        kill(pid, SIGTERM);
        // Polls up to 100 times at 50 ms intervals, about 5 s, before falling back to SIGKILL.
        for (int i = 0; i < 100 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (running()) {
            kill(pid, SIGKILL);
            int result = 0;
            waitpid(pid, &result, 0);
            status = result;
        }
    }
    return status.value_or(-1);
}
