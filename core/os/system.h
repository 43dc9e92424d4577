#pragma once
// Small system services.

#include <arpa/inet.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// The user's login name; `out` stays as it was when it cannot be found.
void get_user_name(std::string& out);

static inline void sleep_seconds(unsigned n)
{
    sleep(n);
}

static inline int change_file_size(int fd, off_t size)
{
    return ftruncate(fd, size);
}

// 1 and the address (network byte order) in `out` for a dotted IPv4 text;
// 0 with `out` untouched otherwise. "255.255.255.255" gives 0, as it cannot
// be told apart from a failure.
static inline int parse_ipv4_address(const char* text, in_addr_t* out)
{
    in_addr_t address = inet_addr(text);
    if (address == INADDR_NONE)
        return 0;
    *out = address;
    return 1;
}
