// corvid-service: the stand-in video service as a program, for running the
// client against it by hand. Prints the address it listens on and runs
// until SIGINT or SIGTERM.

#include "service/stand_in_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

const char usage[] = "usage: corvid-service [--port N]\n";

// The port from the arguments; -1 when they are not understood.
int port_from(int argc, char** argv)
{
    if (argc == 1)
        return 0;
    if (argc != 3 || std::strcmp(argv[1], "--port") != 0)
        return -1;
    char* end = nullptr;
    long port = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || port < 0 || port > 65535)
        return -1;
    return static_cast<int>(port);
}

} // namespace

int main(int argc, char** argv)
{
    int port = port_from(argc, argv);
    if (port < 0) {
        std::fputs(usage, stderr);
        return 2;
    }

    // Blocked before any thread starts, so only sigwait below sees them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    Stand_In_Service service;
    if (!service.start("127.0.0.1", port)) {
        std::fprintf(stderr, "corvid-service: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("http://%s\n", service.host().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stop_signals, &received);
    service.stop();
    return 0;
}
