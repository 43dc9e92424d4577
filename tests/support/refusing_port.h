#pragma once
// A loopback port on which every connection is refused, for as long as the
// object lives: its socket is bound without listening and without address
// reuse, so no other socket, of this process or another test's, can take
// the port meanwhile (a service started and stopped again leaves a port any
// test running beside may be given next).

#include <string>

class Refusing_Port {
public:
    Refusing_Port();
    ~Refusing_Port();
    Refusing_Port(const Refusing_Port&) = delete;
    Refusing_Port& operator=(const Refusing_Port&) = delete;

    // "127.0.0.1:<port>"; empty when no port could be had.
    const std::string& host() const { return address; }

private:
    int socket_fd = -1;
    std::string address;
};
