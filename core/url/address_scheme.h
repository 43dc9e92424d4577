#pragma once
// Which kind of address a text is, told by how it begins: a local file's
// ("file:///" and then the file's path) or a web address ("http://" or
// "https://"). Schemes are compared as written, case included.

#include <string>
#include <string_view>

// What a local file's address puts before the file's path.
constexpr std::string_view LOCAL_FILE_PREFIX = "file:///";

bool is_local_file_address(const std::string& address);
// The path of a local file's address: all that follows "file:///". False,
// with `path` as it was, for any other address.
bool local_file_path(const std::string& address, std::string& path);
// The local file address of `path`.
std::string local_file_address(const std::string& path);

bool is_http_address(const std::string& address);
