#pragma once
// A stand-in service running on a free loopback port for each test, and
// readers for the documents it sends.

#include "service/stand_in_service.h"
#include "tests/service/http_fetch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class Service_Test : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // "http://HOST:PORT" + `path_and_query`.
    std::string address(const std::string& path_and_query) const;
    Fetch_Result get(const std::string& path_and_query, const Fetch_Options& options = {}) const;

    Stand_In_Service service;
};

// The texts of every element `<name ...>text</name>` in `xml`, entities
// left as they are.
std::vector<std::string> element_texts(const std::string& xml, const std::string& name);
// The first such text; empty when none.
std::string element_text(const std::string& xml, const std::string& name);
// The value of the first attribute `name='...'` in `xml`; empty when none.
std::string attribute_value(const std::string& xml, const std::string& name);
// The values of every such attribute.
std::vector<std::string> attribute_values(const std::string& xml, const std::string& name);
// The <entry> elements of a feed, whole.
std::vector<std::string> feed_entries(const std::string& feed);
// The video id of an entry, from its <id>.
std::string entry_video_id(const std::string& entry);
// Text with the five XML entities replaced.
std::string xml_unescape(const std::string& text);
