/*
 * Starts a fresh service before each test. It also provides string scans, not a parser, for the
 * XML the service sends: elements by opening name, attributes by single-quoted value, and helpers
 * built on those two.
 */
#include "tests/service/service_fixture.h"

#include "core/os/network.h"

void Service_Test::SetUpTestSuite()
{
    // SetUpTestSuite runs once per suite, and each alias of Service_Test is its own suite. The
    // static local makes init_network run only once per process.
    static const bool network_ready = (init_network(), true);
    (void)network_ready;
}

void Service_Test::SetUp()
{
    ASSERT_TRUE(service.start());
}

std::string Service_Test::address(const std::string& path_and_query) const
{
    return "http://" + service.host() + path_and_query;
}

Fetch_Result Service_Test::get(const std::string& path_and_query, const Fetch_Options& options) const
{
    return fetch(address(path_and_query), options);
}

std::vector<std::string> element_texts(const std::string& xml, const std::string& name)
{
    std::vector<std::string> texts;
    const std::string open = "<" + name;
    const std::string close = "</" + name + ">";
    size_t pos = 0;
    while ((pos = xml.find(open, pos)) != std::string::npos) {
        size_t after_name = pos + open.size();
        pos = after_name;
        // The character after the name must be '>' or a space. So a search for "id" skips "<idx>"
        // but takes "<id>" or "<id a='1'>".
        if (xml[after_name] != '>' && xml[after_name] != ' ')
            continue; // a longer name
        size_t start = xml.find('>', after_name);
        size_t end = xml.find(close, start);
        if (start == std::string::npos || end == std::string::npos)
            break;
        texts.push_back(xml.substr(start + 1, end - start - 1));
        pos = end + close.size();
    }
    return texts;
}

std::string element_text(const std::string& xml, const std::string& name)
{
    std::vector<std::string> texts = element_texts(xml, name);
    return texts.empty() ? std::string() : texts.front();
}

std::vector<std::string> attribute_values(const std::string& xml, const std::string& name)
{
    std::vector<std::string> values;
    // Only single-quoted values preceded by a space are found; double-quoted attributes are not
    // matched.
    const std::string marker = " " + name + "='";
    size_t pos = 0;
    while ((pos = xml.find(marker, pos)) != std::string::npos) {
        size_t start = pos + marker.size();
        size_t end = xml.find('\'', start);
        if (end == std::string::npos)
            break;
        values.push_back(xml.substr(start, end - start));
        pos = end;
    }
    return values;
}

std::string attribute_value(const std::string& xml, const std::string& name)
{
    std::vector<std::string> values = attribute_values(xml, name);
    return values.empty() ? std::string() : values.front();
}

std::vector<std::string> feed_entries(const std::string& feed)
{
    std::vector<std::string> entries;
    for (const std::string& inner : element_texts(feed, "entry"))
        entries.push_back("<entry>" + inner + "</entry>");
    return entries;
}

std::string entry_video_id(const std::string& entry)
{
    std::string id = element_text(entry, "id");
    // The id is the text after the last colon: "a:b:XYZ" gives "XYZ". With no colon, npos + 1
    // wraps to 0 and the whole text is kept.
    return id.substr(id.rfind(':') + 1);
}

std::string xml_unescape(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&amp;", '&'},
    };
    std::string result;
    // The scan is one left-to-right pass, so "&amp;lt;" becomes "&lt;", not "<": the scan moves
    // past each replaced entity.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            if (text.compare(i, std::string(entity).size(), entity) == 0) {
                result += c;
                i += std::string(entity).size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += text[i++];
    }
    return result;
}
