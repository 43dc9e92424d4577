#include "app/updater/engine/installer_info.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

// One "%d": optional white space and sign, then digits. False when there
// are no digits; a number out of range is held at the range's end.
bool read_number(const char*& text, int& number)
{
    const char* start = text;
    while (std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    const char* digits = start;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    number = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    text = end;
    return true;
}

} // namespace

void read_version(const char* text, int& major, int& minor, int& micro)
{
    major = minor = micro = 0;
    if (!read_number(text, major) || *text++ != '.')
        return;
    if (!read_number(text, minor) || *text++ != '.')
        return;
    read_number(text, micro);
}

bool is_newer_than(const Installer_Info& installer, const char* version)
{
    int major = 0, minor = 0, micro = 0;
    read_version(version, major, minor, micro);
    if (major != installer.major)
        return major < installer.major;
    if (minor != installer.minor)
        return minor < installer.minor;
    return micro < installer.micro;
}
