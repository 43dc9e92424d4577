#pragma once
// Which typed addresses Open URL accepts as the video service's.

#include <string>

// True for an http or https address whose host is made of letters, digits,
// "-" and ".", and either has more than two labels and ends in
// "youtube.com", or is the configured web host `web_host` ("host" or
// "host:port", the port then the address's too).
bool is_service_address(const std::string& address, const std::string& web_host);

// The value of "v" when the address is a "watch" page that carries one.
bool watch_page_video_id(const std::string& address, std::string& video_id);

// What names one video whatever form its address takes: the service's id
// of a "watch" page or of a "/v/" player address, on any host; any other
// address (a local file) names itself.
std::string video_identity(const std::string& address);

// The clipboard text offered as the default address: the whole text when
// it holds "http://" or "https://" anywhere, else empty.
std::string default_address_from(const std::string& clipboard_text);
