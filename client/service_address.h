#pragma once
// Which typed addresses Open URL accepts as the video service's.

#include <string>

// True for an http or https address whose host is made of letters, digits,
// "-" and ".", has more than two labels and ends in "youtube.com".
bool is_service_address(const std::string& address);

// The value of "v" when the address is a "watch" page that carries one.
bool watch_page_video_id(const std::string& address, std::string& video_id);

// The clipboard text offered as the default address: the whole text when
// it holds "http://" or "https://" anywhere, else empty.
std::string default_address_from(const std::string& clipboard_text);
