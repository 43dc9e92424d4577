#pragma once
// Every part of an address in one text, for comparing two addresses part
// by part and for showing where they differ.

#include "core/url/url.h"

#include <string>

inline std::string url_parts(const URL& url)
{
    // Lengths before the bytes, so no part's content can pass for a border.
    std::string text;
    auto add = [&text](const char* name, const std::string& value) {
        text += name;
        text += '[' + std::to_string(value.size()) + "]" + value + ' ';
    };
    add("scheme", url.scheme());
    add("user", url.user());
    add("password", url.password());
    add("host", url.host());
    add("port", url.port());
    std::vector<std::string> segments;
    url.get_path(segments);
    for (const std::string& segment : segments)
        add("segment", segment);
    add("file", url.file());
    std::map<std::string, std::string> query;
    url.get_query(query);
    for (const auto& [key, value] : query) {
        add("key", key);
        add("value", value);
    }
    return text;
}
