/*
 * Runs one child per runner. start makes four close-on-exec pipes, spawns the child on three of
 * them and starts one reader thread per output pipe. Each reader polls its pipe and the shared
 * wake pipe, and appends blocks to its stream's queue under queue_mutex. read_output and
 * read_error drain those queues one block at a time. Until stop, the child is only peeked at with
 * WNOWAIT; stop kills it, wakes and joins the readers, closes every descriptor and reaps it.
 */
#include "core/os/child_process_runner.h"

#include "core/os/spawn_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int READ_BLOCK_SIZE = 4096;

void close_descriptor(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

IDE_CMD_OS_API::IDE_CMD_OS_API() = default;

IDE_CMD_OS_API::~IDE_CMD_OS_API()
{
    stop();
}

bool IDE_CMD_OS_API::start(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment)
{
    if (process_id >= 0)
        return false;
    // All made close-on-exec: no other child this process starts inherits them.
    int output_pipe[2] = {-1, -1}, error_pipe[2] = {-1, -1}, input_pipe[2] = {-1, -1},
        wake_pipe[2] = {-1, -1};
    // If one pipe2 fails, the later ones are skipped and stay -1, which close_descriptor ignores.
    int* made[] = {output_pipe, error_pipe, input_pipe, wake_pipe};
    bool piped = true;
    for (int* ends : made)
        piped = piped && pipe2(ends, O_CLOEXEC) == 0;

    pid_t child = -1;
    if (piped) {
        Spawn_Request request;
        request.path = path;
        request.arguments.push_back(path_base_name(path));
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.environment = &environment;
        request.input = input_pipe[0];
        request.output = output_pipe[1];
        request.error = error_pipe[1];
        child = spawn_process(request);
    }
    // The child's ends are the child's alone now.
    close_descriptor(input_pipe[0]);
    close_descriptor(output_pipe[1]);
    close_descriptor(error_pipe[1]);
    // On failure the parent's ends are closed too. The child's ends were closed just above and are
    // -1 now, so closing both ends again does nothing.
    if (child < 0) {
        for (int* ends : made) {
            close_descriptor(ends[0]);
            close_descriptor(ends[1]);
        }
        return false;
    }

    process_id = child;
    output.read_end = output_pipe[0];
    error.read_end = error_pipe[0];
    stdin_write = input_pipe[1];
    wake_read = wake_pipe[0];
    wake_write = wake_pipe[1];
    try {
        output.reader = std::thread([this] { read_stream(output); });
        error.reader = std::thread([this] { read_stream(error); });
    } catch (const std::system_error&) {
        // stop joins whichever reader did start and kills and reaps the child, so nothing stays
        // open.
        stop();
        return false;
    }
    return true;
}

// Reads until the pipe ends or the owner wakes the thread to leave: a read
// blocked on a pipe would not notice the pipe being closed under it.
void IDE_CMD_OS_API::read_stream(Stream& stream)
{
    char block[READ_BLOCK_SIZE];
    for (;;) {
        // The wake pipe is never drained, so the single byte stop writes stays readable and ends
        // both readers.
        pollfd watched[2] = {{stream.read_end, POLLIN, 0}, {wake_read, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents)
            break;
        if (!watched[0].revents)
            continue;
        const ssize_t got = read(stream.read_end, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        Output_Chunk chunk;
        chunk.length = static_cast<int>(got);
        chunk.data.assign(block, block + got);
        std::lock_guard<std::mutex> lock(queue_mutex);
        stream.queue.push_back(std::move(chunk));
    }
    std::lock_guard<std::mutex> lock(queue_mutex);
    stream.ended = true;
}

int IDE_CMD_OS_API::read_output(char* buffer, int size)
{
    return read_queue(output, buffer, size);
}

int IDE_CMD_OS_API::read_error(char* buffer, int size)
{
    return read_queue(error, buffer, size);
}

int IDE_CMD_OS_API::read_queue(Stream& stream, char* buffer, int size)
{
    if (process_id < 0)
        return -1;
    std::lock_guard<std::mutex> lock(queue_mutex);
    // Empty but not ended means the reader may still add data, so this gives 0, not -1.
    if (stream.queue.empty())
        return stream.ended ? -1 : 0;
    Output_Chunk& oldest = stream.queue.front();
    // Only the oldest block is served, so one call never returns more than one block, and a
    // negative size copies nothing. For example, a 4096-byte block read with size 1000 gives 1000,
    // 1000, 1000, 1000, then 96, and the block is then popped.
    const int count = std::min(oldest.length - oldest.read_pos, std::max(size, 0));
    std::memcpy(buffer, oldest.data.data() + oldest.read_pos, count);
    oldest.read_pos += count;
    if (oldest.read_pos == oldest.length)
        stream.queue.pop_front();
    return count;
}

// Looks without reaping. A child that cannot be waited for counts as gone:
// its id is no longer known to be ours.
bool IDE_CMD_OS_API::has_exited() const
{
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so its id stays reserved; with WNOHANG and no exit yet,
    // si_pid is 0 and the test fails.
    if (waitid(P_PID, process_id, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid == process_id;
}

bool IDE_CMD_OS_API::terminate()
{
    if (process_id < 0 || has_exited())
        return false;
    return kill(process_id, SIGKILL) == 0;
}

int IDE_CMD_OS_API::get_memory_kb() const
{
    if (process_id < 0 || has_exited())
        return 0;
    // A missing or unreadable status file gives empty text and so 0.
    std::ifstream file("/proc/" + std::to_string(process_id) + "/status");
    std::ostringstream text;
    text << file.rdbuf();
    return status_memory_kb(text.str());
}

int IDE_CMD_OS_API::get_priority() const
{
    if (process_id < 0)
        return 0;
    const int policy = sched_getscheduler(process_id);
    // -1 is a valid niceness: only errno tells a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(process_id));
    if (nice == -1 && errno != 0)
        return 2;
    // A failed policy lookup counts as SCHED_OTHER. The reset-on-fork flag is masked off, so a
    // flagged real-time policy still reads as real-time.
    return process_priority_level(policy < 0 ? SCHED_OTHER : policy & ~SCHED_RESET_ON_FORK, nice);
}

void IDE_CMD_OS_API::stop()
{
    if (process_id >= 0 && !has_exited())
        kill(process_id, SIGKILL);
    // The readers must be woken and joined before their descriptors are closed below, or a poll
    // would be left watching a closed descriptor.
    if (wake_write >= 0) {
        const char wake = 1;
        while (write(wake_write, &wake, 1) < 0 && errno == EINTR) {
        }
    }
    for (Stream* stream : {&output, &error})
        if (stream->reader.joinable())
            stream->reader.join();
    for (int* fd : {&output.read_end, &error.read_end, &stdin_write, &wake_read, &wake_write})
        close_descriptor(*fd);
    // Reaping blocks, but the child was killed above unless it had already exited.
    if (process_id >= 0)
        while (waitpid(process_id, nullptr, 0) < 0 && errno == EINTR) {
        }
    process_id = -1;
    for (Stream* stream : {&output, &error}) {
        stream->queue.clear();
        stream->ended = false;
    }
}

int process_priority_level(int policy, int nice)
{
    // For example, nice -15 gives 0, -3 gives 1, 0 gives 2, 7 gives 3 and 19 gives 4.
    if (policy == SCHED_FIFO || policy == SCHED_RR)
        return -1;
    if (nice <= -10)
        return 0;
    if (nice < 0)
        return 1;
    if (nice == 0)
        return 2;
    if (nice < 10)
        return 3;
    return 4;
}

int status_memory_kb(const std::string& status)
{
    long total = 0;
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        for (const char* field : {"VmRSS:", "VmSwap:"})
            if (line.compare(0, std::strlen(field), field) == 0)
                total += std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    }
    return static_cast<int>(total);
}
