#include "service/request_target.h"

#include <algorithm>

namespace {

std::string lower_ascii(std::string text)
{
    // Lowers only A to Z, so the result does not depend on the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return text;
}

// The host without ":80", which names the same place.
std::string without_default_port(const std::string& host)
{
    const std::string default_port = ":80";
    if (host.size() > default_port.size() &&
        host.compare(host.size() - default_port.size(), default_port.size(), default_port) == 0)
        return host.substr(0, host.size() - default_port.size());
    return host;
}

bool is_own_host(const std::string& host, const std::string& own_host)
{
    std::string name = lower_ascii(host);
    if (is_service_host_name(without_default_port(name)) || name == own_host)
        return true;
    size_t colon = own_host.rfind(':');
    return colon != std::string::npos && name == "localhost" + own_host.substr(colon);
}

} // namespace

bool is_service_host_name(const std::string& host)
{
    static const char* const names[] = {
        "gdata.youtube.com", "www.youtube.com", "youtube.com", "www.google.com", "i.ytimg.com",
    };
    std::string name = lower_ascii(host);
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* own) { return name == own; });
}

Request_Target read_request_target(const std::string& target, const std::string& own_host)
{
    Request_Target result;
    const std::string scheme = "http://";
    if (lower_ascii(target.substr(0, scheme.size())) != scheme) {
        result.origin_form = target;
        return result;
    }
    size_t path_start = target.find_first_of("/?", scheme.size());
    if (path_start == std::string::npos)
        path_start = target.size();
    result.host = target.substr(scheme.size(), path_start - scheme.size());
    result.origin_form = target.substr(path_start);
    if (result.origin_form.empty() || result.origin_form[0] != '/')
        result.origin_form = "/" + result.origin_form;
    result.refused = !is_own_host(result.host, own_host);
    return result;
}
