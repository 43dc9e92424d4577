/*
 * Turns the bookmark document into Bookmark_Entry values as Expat delivers it: the constructor
 * registers three static callbacks that forward to start_element, end_element and collect_text on
 * this reader. A state machine in place tracks whether the reader is outside the list, in the
 * list, or inside a video, author or search record. While a known child of a record is open, field
 * holds its index in that record's Field table. Text gathered between tags is decoded by value()
 * and stored through the table's function when the field's own end tag arrives. A record is
 * appended to entries only at its closing tag; parse may be called any number of times, then
 * finish once.
 */
#include "stores/bookmarks/bookmark_reader.h"

#include "core/config/config_number.h"
#include "core/config/config_value_encoding.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/xml_parse_error.h"
#include "stores/bookmarks/corvid_db.h"

#include <cstdio>

namespace {

// Ties an element name to the function that stores its decoded text into one record type; a table
// is searched by name on a start tag and the found index is kept in field.
template <typename Record>
struct Field {
    const char* element;
    void (*store)(Record& record, const std::string& value);
};

// Names are matched ignoring ASCII case, so the order here does not matter for reading. "Author"
// here is the video's author name, because inside a video record this table is searched instead of
// the list's record names.
const Field<Video_Entry> VIDEO_FIELDS[] = {
    {"Title", [](Video_Entry& r, const std::string& v) { r.title = v; }},
    {"Description", [](Video_Entry& r, const std::string& v) { r.content = v; }},
    {"VideoData", [](Video_Entry& r, const std::string& v) { r.video_url = v; }},
    {"Author", [](Video_Entry& r, const std::string& v) { r.author_name = v; }},
    // Read by older versions; the date is not kept.
    {"PublishDate", [](Video_Entry&, const std::string&) {}},
    {"ViewCount", [](Video_Entry& r, const std::string& v) { r.view_count = parse_config_int(v); }},
    {"Duration", [](Video_Entry& r, const std::string& v) { r.duration = parse_config_int(v); }},
    {"AverageRate", [](Video_Entry& r, const std::string& v) { r.rating = parse_config_int(v); }},
    {"Thumbnail", [](Video_Entry& r, const std::string& v) { r.thumbnail_url = v; }},
    {"ThumbnailWidth", [](Video_Entry& r, const std::string& v) { r.thumbnail_width = parse_config_int(v); }},
    {"ThumbnailHeight", [](Video_Entry& r, const std::string& v) { r.thumbnail_height = parse_config_int(v); }},
};

const Field<Author_Entry> AUTHOR_FIELDS[] = {
    {"Name", [](Author_Entry& r, const std::string& v) { r.name = v; }},
    {"Period", [](Author_Entry& r, const std::string& v) { r.period = parse_config_int(v); }},
    {"Order", [](Author_Entry& r, const std::string& v) { r.order = parse_config_int(v); }},
    {"LastCheckDate", [](Author_Entry& r, const std::string& v) { r.last_check_date = parse_config_int(v); }},
};

const Field<Search_Entry> SEARCH_FIELDS[] = {
    {"Text", [](Search_Entry& r, const std::string& v) { r.text = v; }},
    {"Period", [](Search_Entry& r, const std::string& v) { r.period = parse_config_int(v); }},
    {"Order", [](Search_Entry& r, const std::string& v) { r.order = parse_config_int(v); }},
    {"LastCheckDate", [](Search_Entry& r, const std::string& v) { r.last_check_date = parse_config_int(v); }},
};

// Linear search that returns the first matching index, or -1 for an unknown element, whose text is
// then dropped.
template <typename Record, size_t N>
int find_field(const Field<Record> (&fields)[N], const char* name)
{
    for (size_t i = 0; i < N; ++i) {
        if (ascii_equal_ignoring_case(fields[i].element, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Stores the value when `name` ends the field being read; true then.
template <typename Record, size_t N>
bool end_field(const Field<Record> (&fields)[N], int field, const char* name, Record& record,
               const std::string& value)
{
    // An end tag of an element nested inside the field leaves the field open, so only the field's
    // own closing name stores the text.
    if (!ascii_equal_ignoring_case(fields[field].element, name))
        return false;
    fields[field].store(record, value);
    return true;
}

// The entry is new and so EMPTY, which is why the setter's result is not checked; the setter is
// called through a member pointer so one helper serves all three kinds.
template <typename Record>
Bookmark_Entry entry_of(bool (Bookmark_Entry::*set)(const Record&), const Record& record)
{
    Bookmark_Entry entry;
    (entry.*set)(record);
    return entry;
}

} // namespace

Bookmark_Reader::Bookmark_Reader(std::vector<Bookmark_Entry>& entries)
    : entries(entries), parser(XML_ParserCreate(nullptr))
{
    // Without a parser no handler is set, and parse and finish then only mark the document
    // malformed.
    if (!parser)
        return;
    // Expat passes this pointer back to every callback, so the reader must stay at its address
    // while it parses.
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, on_xml_start, on_xml_end);
    XML_SetCharacterDataHandler(parser, on_xml_text);
}

Bookmark_Reader::~Bookmark_Reader()
{
    if (parser)
        XML_ParserFree(parser);
}

void Bookmark_Reader::parse(const char* data, size_t length)
{
    if (!parser) {
        malformed = true;
        return;
    }
    // The file is read in pieces far below INT_MAX.
    if (XML_Parse(parser, data, static_cast<int>(length), XML_FALSE) == XML_STATUS_ERROR) {
        malformed = true;
        report_xml_parse_error(parser);
    }
}

bool Bookmark_Reader::finish()
{
    // The final empty call tells Expat the input is over, so an unclosed element only shows up
    // here; an error in an earlier piece keeps malformed set regardless.
    if (!parser || XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_ERROR)
        malformed = true;
    return !malformed;
}

void Bookmark_Reader::on_xml_start(void* reader, const XML_Char* name, const XML_Char**)
{
    static_cast<Bookmark_Reader*>(reader)->start_element(name);
}

void Bookmark_Reader::on_xml_end(void* reader, const XML_Char* name)
{
    static_cast<Bookmark_Reader*>(reader)->end_element(name);
}

void Bookmark_Reader::on_xml_text(void* reader, const XML_Char* data, int length)
{
    static_cast<Bookmark_Reader*>(reader)->collect_text(data, length);
}

void Bookmark_Reader::start_element(const char* name)
{
    // Every start tag begins a fresh value, so text met before a field does not leak into that
    // field.
    text.clear();
    text_was_cut = false;
    // While a field is open, nested elements are read neither as records nor as fields.
    if (field >= 0)
        return;
    switch (place) {
    case OUTSIDE:
        // Found at any depth: the root's name is not examined.
        if (ascii_equal_ignoring_case(name, "Bookmark"))
            place = IN_LIST;
        break;
    case IN_LIST:
        if (ascii_equal_ignoring_case(name, "Video")) {
            place = IN_VIDEO;
            // current_video is reused for every video record, so it is cleared before the new
            // record's fields are read.
            current_video.clear();
        } else if (ascii_equal_ignoring_case(name, "Author")) {
            place = IN_AUTHOR;
            current_author.clear();
        } else if (ascii_equal_ignoring_case(name, "Search")) {
            place = IN_SEARCH;
            current_search.clear();
        }
        break;
    case IN_VIDEO:
        field = find_field(VIDEO_FIELDS, name);
        break;
    case IN_AUTHOR:
        field = find_field(AUTHOR_FIELDS, name);
        break;
    case IN_SEARCH:
        field = find_field(SEARCH_FIELDS, name);
        break;
    }
}

void Bookmark_Reader::end_element(const char* name)
{
    // Handled first, and the early return keeps an end tag met inside a field from also being
    // taken as the end of the record.
    if (field >= 0) {
        bool ended = false;
        if (place == IN_VIDEO)
            ended = end_field(VIDEO_FIELDS, field, name, current_video, value());
        else if (place == IN_AUTHOR)
            ended = end_field(AUTHOR_FIELDS, field, name, current_author, value());
        else if (place == IN_SEARCH)
            ended = end_field(SEARCH_FIELDS, field, name, current_search, value());
        if (ended)
            field = -1;
        return;
    }
    if (place == IN_LIST && ascii_equal_ignoring_case(name, "Bookmark")) {
        place = OUTSIDE;
    } else if (place == IN_VIDEO && ascii_equal_ignoring_case(name, "Video")) {
        // A record reaches entries only when its own closing tag arrives, so one cut off by a
        // parse error is not kept.
        entries.push_back(entry_of(&Bookmark_Entry::set_video, current_video));
        place = IN_LIST;
    } else if (place == IN_AUTHOR && ascii_equal_ignoring_case(name, "Author")) {
        entries.push_back(entry_of(&Bookmark_Entry::set_author, current_author));
        place = IN_LIST;
    } else if (place == IN_SEARCH && ascii_equal_ignoring_case(name, "Search")) {
        entries.push_back(entry_of(&Bookmark_Entry::set_search, current_search));
        place = IN_LIST;
    }
}

void Bookmark_Reader::collect_text(const char* data, int length)
{
    // Keeps a negative length away from the cast to size_t.
    if (length <= 0)
        return;
    // text.size() is passed so the BOOKMARK_TEXT_MAX cap counts across all the pieces Expat may
    // split one value into.
    text.append(data, bounded_piece_length(data, static_cast<size_t>(length), text.size(),
                                           BOOKMARK_TEXT_MAX, text_was_cut));
}

std::string Bookmark_Reader::value() const
{
    // Undoes the quoted-printable form that escape_text writes; Expat has already undone the XML
    // escapes.
    return decoded_config_value(text, text_was_cut);
}
