#pragma once
// Runs an external command as a child process and collects what it writes
// to its standard output and standard error: two reader threads fill two
// queues of blocks that the owner reads at its own pace.
//
// The child is reaped only by the destructor, so until then its process id
// can belong to no other process: asking about it or killing it is safe
// even after it has ended.

#include <deque>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class IDE_CMD_OS_API {
public:
    struct Output_Chunk {
        int read_pos = 0;        // bytes already handed out
        int length = 0;          // bytes in the block
        std::vector<char> data;  // the bytes, as the child wrote them
    };

    IDE_CMD_OS_API();
    // Kills the child if it still runs, stops the readers, closes the pipes
    // and reaps the child. Never waits for the child to end by itself.
    virtual ~IDE_CMD_OS_API();
    IDE_CMD_OS_API(const IDE_CMD_OS_API&) = delete;
    IDE_CMD_OS_API& operator=(const IDE_CMD_OS_API&) = delete;

    // Starts `path` with the argument vector {base name of path, arguments...}
    // and exactly the environment given ("NAME=value" texts). Its standard
    // input is a pipe nobody writes to; nothing else of ours is inherited.
    // Refused once a child was started; a failure leaves nothing open.
    bool start(const std::string& path, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment);

    pid_t get_process_id() const { return process_id; }
    const std::string& get_name() const { return name; }
    // Resident plus swapped memory in KB; 0 without a running child.
    int get_memory_kb() const;
    // -1 real-time, then 0 (highest) to 4 (lowest) by niceness; 0 without
    // a child, 2 when it cannot be read.
    int get_priority() const;
    // Sends SIGKILL; true when a running child was killed.
    bool terminate();

    // Copies queued bytes of one block into `buffer`: their count, 0 when
    // nothing is queued yet, -1 once that stream has ended and all of it was
    // read, or without a child.
    int read_output(char* buffer, int size);
    int read_error(char* buffer, int size);

private:
    struct Stream {
        int read_end = -1;
        std::deque<Output_Chunk> queue;
        bool ended = false;
        std::thread reader;
    };

    void read_stream(Stream& stream);
    int read_queue(Stream& stream, char* buffer, int size);
    bool has_exited() const;
    // Kills the child if it runs, ends the readers, closes every descriptor
    // and reaps the child: back to the state before start.
    void stop();

    pid_t process_id = -1;
    std::string name = "Command";
    int stdin_write = -1;
    int wake_read = -1;  // readable once the destructor wants the readers gone
    int wake_write = -1;
    std::mutex queue_mutex; // guards both queues and both end flags
    Stream output;
    Stream error;
};

// The runner's reading of a scheduling policy and a niceness.
int process_priority_level(int policy, int nice);

// VmRSS plus VmSwap, in KB, from the text of /proc/PID/status.
int status_memory_kb(const std::string& status);
