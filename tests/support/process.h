#pragma once
// Runs other programs for tests: argument vectors only, never a shell.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Changes to the environment: a value sets the variable, nullopt removes it.
using Environment_Changes = std::map<std::string, std::optional<std::string>>;

struct Program_Result {
    int exit_code = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the program to its end, collecting its two output streams. A
// program still running after `limit` is killed (exit_code -1), so a test
// fails instead of hanging.
Program_Result run_program(const std::vector<std::string>& arguments,
                           const Environment_Changes& environment = {},
                           std::chrono::seconds limit = std::chrono::seconds(120));

// A program running in the background, its output discarded. The
// destructor ends it (SIGTERM, then SIGKILL) when it still runs.
class Background_Program {
public:
    Background_Program(const std::vector<std::string>& arguments,
                       const Environment_Changes& environment = {});
    ~Background_Program();
    Background_Program(const Background_Program&) = delete;
    Background_Program& operator=(const Background_Program&) = delete;

    bool started() const { return pid > 0; }
    // True while the program runs.
    bool running();
    // Ends the program; its exit status as waitpid gives it.
    int stop();

private:
    pid_t pid = -1;
    std::optional<int> status;
};
