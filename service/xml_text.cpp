/*
 * Escapes the five XML special characters one by one and formats epoch seconds as a UTC timestamp.
 */
#include "service/xml_text.h"

#include <ctime>

std::string xml_escape(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '\'': result += "&apos;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string feed_time(long long seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    // gmtime_r gives UTC, and the milliseconds are always written as .000: 0 seconds becomes
    // "1970-01-01T00:00:00.000Z".
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}
