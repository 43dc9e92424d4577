/*
 * Binds a loopback TCP socket to a system-chosen port without listening, and holds it until
 * destruction.
 */
#include "tests/support/refusing_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Refusing_Port::Refusing_Port()
{
    socket_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0)
        return;
    // Port zero, left by the value-initialisation, asks bind for any free port; getsockname then
    // reads back which one it got.
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof bound;
    if (::bind(socket_fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    address = "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
}

Refusing_Port::~Refusing_Port()
{
    if (socket_fd >= 0)
        ::close(socket_fd);
}
