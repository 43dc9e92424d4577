#include "core/url/address_scheme.h"

namespace {

bool begins_with(const std::string& text, std::string_view prefix)
{
    // When the text is shorter than the prefix, compare uses only the text's own characters and
    // returns nonzero, so a short text never matches.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool is_local_file_address(const std::string& address)
{
    return begins_with(address, LOCAL_FILE_PREFIX);
}

bool local_file_path(const std::string& address, std::string& path)
{
    if (!is_local_file_address(address))
        return false;
    path = address.substr(LOCAL_FILE_PREFIX.size());
    return true;
}

std::string local_file_address(const std::string& path)
{
    return std::string(LOCAL_FILE_PREFIX) + path;
}

bool is_http_address(const std::string& address)
{
    return begins_with(address, "http://") || begins_with(address, "https://");
}
