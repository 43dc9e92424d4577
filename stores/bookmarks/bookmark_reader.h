#pragma once
// Reads the bookmark file's document piece by piece, appending each
// complete entry to a list. Element names are compared ignoring ASCII
// case; elements it does not know are skipped with their text.

#include "stores/bookmarks/bookmark_entry.h"

#include <cstddef>
#include <expat.h>
#include <string>
#include <vector>

class Bookmark_Reader {
public:
    explicit Bookmark_Reader(std::vector<Bookmark_Entry>& entries);
    ~Bookmark_Reader();
    Bookmark_Reader(const Bookmark_Reader&) = delete;
    Bookmark_Reader& operator=(const Bookmark_Reader&) = delete;

    // One piece of the document. A parse error is reported on standard
    // output for this piece and every later one; entries completed before
    // it are kept.
    void parse(const char* data, size_t length);
    // Ends the document; true when it was well-formed from start to end.
    bool finish();

private:
    enum Place { OUTSIDE, IN_LIST, IN_VIDEO, IN_AUTHOR, IN_SEARCH };

    static void XMLCALL on_xml_start(void* reader, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL on_xml_end(void* reader, const XML_Char* name);
    static void XMLCALL on_xml_text(void* reader, const XML_Char* data, int length);

    void start_element(const char* name);
    void end_element(const char* name);
    void collect_text(const char* data, int length);
    // The value the collected text stands for.
    std::string value() const;

    std::vector<Bookmark_Entry>& entries;
    XML_Parser parser;
    bool malformed = false;
    Place place = OUTSIDE;
    int field = -1; // the field being read in the current record's table, -1: none
    Video_Entry current_video;
    Author_Entry current_author;
    Search_Entry current_search;
    std::string text;
    bool text_was_cut = false;
};
