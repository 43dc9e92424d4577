// corvid-service: the stand-in video service as a program, for running the
// client against it by hand. Prints the address it listens on (and, with
// --https-port, its https address on a second line) and runs until SIGINT
// or SIGTERM.

#include "service/stand_in_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

const char usage[] = "usage: corvid-service [--port N] [--https-port N]\n";

struct Ports {
    int http = 0;   // 0: a free port
    int https = -1; // -1: no https
};

// A port number; -1 when `text` is not one.
int port_number(const char* text)
{
    char* end = nullptr;
    long port = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || port < 0 || port > 65535)
        return -1;
    return static_cast<int>(port);
}

// False when the arguments are not understood.
bool read_ports(int argc, char** argv, Ports& ports)
{
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return false;
        const int port = port_number(argv[i + 1]);
        if (port < 0)
            return false;
        if (std::strcmp(argv[i], "--port") == 0)
            ports.http = port;
        else if (std::strcmp(argv[i], "--https-port") == 0)
            ports.https = port;
        else
            return false;
    }
    return true;
}

void cannot_listen(const char* scheme, int port)
{
    std::fprintf(stderr, "corvid-service: cannot listen for %s on port %d: is it taken?\n", scheme,
                 port);
}

} // namespace

int main(int argc, char** argv)
{
    Ports ports;
    if (!read_ports(argc, argv, ports)) {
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
    if (!service.start("127.0.0.1", ports.http)) {
        cannot_listen("http", ports.http);
        return 1;
    }
    // The update host: the same service over https, with the certificate
    // the build made.
    Stand_In_Service update_host;
    if (ports.https >= 0
        && !update_host.start("127.0.0.1", ports.https, Stand_In_Service::build_certificate("service"))) {
        cannot_listen("https", ports.https);
        return 1;
    }
    std::printf("http://%s\n", service.host().c_str());
    if (ports.https >= 0)
        std::printf("https://%s\n", update_host.host().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stop_signals, &received);
    update_host.stop();
    service.stop();
    return 0;
}
