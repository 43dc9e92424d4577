#include "client/service_address.h"

#include "core/url/address_scheme.h"
#include "core/url/url.h"

#include <map>
#include <vector>

namespace {

std::vector<std::string> host_labels(const std::string& host)
{
    std::vector<std::string> labels;
    size_t start = 0;
    for (;;) {
        size_t dot = host.find('.', start + 1);
        if (dot == std::string::npos) {
            labels.push_back(host.substr(start));
            return labels;
        }
        labels.push_back(host.substr(start, dot - start));
        start = dot + 1;
    }
}

bool is_plain_host(const std::string& host)
{
    for (char c : host) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

bool is_service_address(const std::string& address, const std::string& web_host)
{
    // Only web addresses with an ordinary host name: a user part, an odd
    // character or another scheme could make the host test lie.
    if (!is_http_address(address))
        return false;
    URL url(address);
    if (url.has_user() || url.has_password() || !is_plain_host(url.host()))
        return false;
    // The web host the client is set to (a stand-in of the service) is
    // the service's too, on its own port.
    const std::string host_and_port = url.has_port() ? url.host() + ":" + url.port() : url.host();
    if (!web_host.empty() && host_and_port == web_host)
        return true;
    std::vector<std::string> labels = host_labels(url.host());
    size_t count = labels.size();
    return count > 2 && labels[count - 1] == "com" && labels[count - 2] == "youtube";
}

bool watch_page_video_id(const std::string& address, std::string& video_id)
{
    URL url(address);
    if (url.file() != "watch")
        return false;
    std::map<std::string, std::string> query;
    url.get_query(query);
    auto found = query.find("v");
    if (found == query.end())
        return false;
    video_id = found->second;
    return true;
}

std::string video_identity(const std::string& address)
{
    if (!is_http_address(address))
        return address;
    std::string id;
    if (watch_page_video_id(address, id) && !id.empty())
        return id;
    // "/v/ID", as feed entries carry it.
    const URL url(address);
    std::vector<std::string> directories;
    url.get_path(directories);
    if (directories.size() == 1 && directories[0] == "v" && !url.file().empty())
        return url.file();
    return address;
}

std::string default_address_from(const std::string& clipboard_text)
{
    bool has_address = clipboard_text.find("http://") != std::string::npos ||
                       clipboard_text.find("https://") != std::string::npos;
    return has_address ? clipboard_text : std::string();
}
