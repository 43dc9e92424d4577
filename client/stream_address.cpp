#include "client/client_settings.h"
#include "client/curl_transfer.h"
#include "client/youtube_client.h"
#include "core/url/address_scheme.h"
#include "core/url/url.h"

#include <map>

namespace {

// The value of `key` in the address's query; false when it has none.
bool query_value(const URL& address, const char* key, std::string& value)
{
    std::map<std::string, std::string> query;
    address.get_query(query);
    auto found = query.find(key);
    if (found == query.end())
        return false;
    value = found->second;
    return true;
}

// A query value read back (unescaped) and put into a new address.
std::string escaped(std::string value)
{
    YouTube_Client::url_escape(value);
    return value;
}

} // namespace

bool YouTube_Client::get_video_url(const std::string& page_url, std::string& stream_url)
{
    if (!is_http_address(page_url))
        return false;
    std::string video_id;
    std::string token;
    resolve_video_page(page_url, video_id, token);
    if (video_id.empty() || token.empty())
        return false;
    stream_url = "http://" + client_settings().WEB_HOST + "/get_video?video_id="
        + escaped(video_id) + "&t=" + escaped(token);
    return true;
}

void YouTube_Client::resolve_video_page(const std::string& page_url, std::string& video_id,
                                        std::string& token)
{
    std::string address = page_url;
    URL page(page_url);
    std::string player_id;
    if (page.file() == "watch" && query_value(page, "v", player_id))
        address = "http://" + client_settings().WEB_HOST + "/v/" + escaped(player_id);

    Curl_Easy transfer = open_transfer(address, stop_flag);
    CURL* handle = transfer.get();
    if (!handle)
        return;
    curl_easy_setopt(handle, CURLOPT_AUTOREFERER, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_discard_reply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    // Where the redirects end matters, not whether the last answer arrived:
    // an address that already carries both values needs no network.
    perform(handle);
    const char* final_address = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &final_address) != CURLE_OK
        || !final_address)
        return;
    URL resolved(final_address);
    query_value(resolved, "video_id", video_id);
    query_value(resolved, "t", token);
}

size_t YouTube_Client::on_discard_reply(char*, size_t size, size_t count, void*)
{
    return size * count;
}
