/*
 * Parses a feed document with expat as its blocks arrive and turns each entry element into a
 * Video_Entry. begin_feed resets the state and makes the parser, feed_xml takes the blocks, and
 * end_feed ends the document and frees the parser, in that order. The handlers walk a state table
 * in which each state names its element and its parent. Finished entries go to the listener when
 * there is one, else into the results vector.
 */
#include "client/youtube_client.h"

#include "client/feed_numbers.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/xml_parse_error.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Where the parser stands in the document.
enum Parse_State {
    OUTSIDE = 0,
    IN_FEED,
    IN_TOTAL_RESULTS,
    IN_START_INDEX,
    IN_ITEMS_PER_PAGE,
    IN_ENTRY,
    IN_ID,
    IN_PUBLISHED,
    IN_TITLE,
    IN_CONTENT,
    IN_STATISTICS,
    IN_RATING,
    IN_AUTHOR,
    IN_AUTHOR_NAME,
    IN_AUTHOR_URI,
    IN_MEDIA_GROUP,
    IN_DURATION,
    IN_MEDIA_CONTENT,
    IN_THUMBNAIL,
    STATE_COUNT
};

struct State_Element {
    const char* name; // the element this state is inside
    Parse_State parent; // the state its end tag returns to
    bool collects_text;
};

// Indexed by Parse_State, so the rows follow the enum's order. A name counts only under its listed
// parent: the feed's own id and title, directly under feed, match no row and are passed over.
const State_Element state_elements[STATE_COUNT] = {
    {"", OUTSIDE, false},
    {"feed", OUTSIDE, false},
    {"openSearch:totalResults", IN_FEED, true},
    {"openSearch:startIndex", IN_FEED, true},
    {"openSearch:itemsPerPage", IN_FEED, true},
    {"entry", IN_FEED, false},
    {"id", IN_ENTRY, true},
    {"published", IN_ENTRY, true},
    {"title", IN_ENTRY, true},
    {"content", IN_ENTRY, true},
    {"yt:statistics", IN_ENTRY, false},
    {"gd:rating", IN_ENTRY, false},
    {"author", IN_ENTRY, false},
    {"name", IN_AUTHOR, true},
    {"uri", IN_AUTHOR, true},
    {"media:group", IN_ENTRY, false},
    {"yt:duration", IN_MEDIA_GROUP, false},
    {"media:content", IN_MEDIA_GROUP, false},
    {"media:thumbnail", IN_MEDIA_GROUP, false},
};

// The state a start tag of `name` leads to from `state`; `state` itself
// when this state knows no such element.
Parse_State next_state(Parse_State state, const char* name)
{
    // Starts at IN_FEED because no start tag leads back to OUTSIDE; the first row with this parent
    // and this name wins.
    for (int candidate = IN_FEED; candidate < STATE_COUNT; ++candidate) {
        const State_Element& element = state_elements[candidate];
        if (element.parent == state && ascii_equal_ignoring_case(name, element.name))
            return static_cast<Parse_State>(candidate);
    }
    return state;
}

// The value of the attribute `name` (compared ignoring ASCII case); empty
// when missing.
const char* attribute(const char** attributes, const char* name)
{
    for (; attributes[0]; attributes += 2) {
        if (ascii_equal_ignoring_case(attributes[0], name))
            return attributes[1];
    }
    return "";
}

} // namespace

// Must precede feed_xml: resets every per-document field and makes a fresh parser, freeing one
// left from an earlier document; on false feed_xml ignores the blocks.
bool YouTube_Client::begin_feed(YouTube_Client_Event* feed_listener,
                                std::vector<Video_Entry>* feed_results, size_t entry_limit)
{
    listener = feed_listener;
    results = feed_results;
    entries_left = entry_limit;
    parse_state = OUTSIDE;
    text_length = 0;
    text_was_cut = false;
    text[0] = '\0';
    if (parser)
        XML_ParserFree(parser);
    // No encoding given: the document's declaration decides. No namespace
    // processing: names arrive with their prefixes as written.
    parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, on_xml_start, on_xml_end);
    XML_SetCharacterDataHandler(parser, on_xml_text);
    return true;
}

size_t YouTube_Client::feed_xml(const char* block, size_t length)
{
    size_t left = parser ? length : 0;
    while (left > 0) {
        // XML_Parse takes an int length, so a block beyond INT_MAX goes in pieces of at most
        // INT_MAX bytes.
        int chunk = static_cast<int>(left < INT_MAX ? left : INT_MAX);
        if (XML_Parse(parser, block, chunk, 0) == XML_STATUS_ERROR) {
            report_xml_parse_error(parser);
            // Once expat reports an error it parses no further, so the rest of the block is
            // dropped.
            break;
        }
        block += chunk;
        left -= chunk;
    }
    // Always the full length, so a parse fault never shows as a short write; callers learn of it
    // from feed_is_broken.
    return length;
}

bool YouTube_Client::feed_is_broken() const
{
    return parser && XML_GetErrorCode(parser) != XML_ERROR_NONE;
}

void YouTube_Client::end_feed()
{
    if (parser) {
        XML_Parse(parser, nullptr, 0, 1);
        XML_ParserFree(parser);
        parser = nullptr;
    }
    results = nullptr;
}

void XMLCALL YouTube_Client::on_xml_start(void* client, const XML_Char* name,
                                          const XML_Char** attributes)
{
    static_cast<YouTube_Client*>(client)->start_element(name, attributes);
}

void XMLCALL YouTube_Client::on_xml_end(void* client, const XML_Char* name)
{
    static_cast<YouTube_Client*>(client)->end_element(name);
}

void XMLCALL YouTube_Client::on_xml_text(void* client, const XML_Char* chunk, int length)
{
    static_cast<YouTube_Client*>(client)->append_text(chunk, static_cast<size_t>(length));
}

void YouTube_Client::start_element(const char* name, const char** attributes)
{
    // Every start tag, known or not, empties the text buffer, so a text element keeps only what
    // comes after its last nested start tag.
    text_length = 0;
    text_was_cut = false;
    text[0] = '\0';
    Parse_State state = static_cast<Parse_State>(parse_state);
    Parse_State next = next_state(state, name);
    // An element this state does not know leaves the state unchanged, so the children inside it
    // are matched as if they stood directly in the enclosing known element.
    if (next == state)
        return;
    parse_state = next;
    switch (next) {
    case IN_ENTRY:
        entry.clear();
        break;
    case IN_STATISTICS:
        entry.view_count = read_feed_integer(attribute(attributes, "viewCount"));
        break;
    case IN_RATING:
        entry.rating = read_feed_rating(attribute(attributes, "average"));
        break;
    case IN_DURATION:
        // Only replaces the length a Flash media:content has set.
        if (entry.duration > 0)
            entry.duration = read_feed_integer(attribute(attributes, "seconds"));
        break;
    case IN_MEDIA_CONTENT:
        read_media_content(attributes);
        break;
    case IN_THUMBNAIL:
        read_thumbnail(attributes);
        break;
    default:
        break;
    }
}

void YouTube_Client::read_media_content(const char** attributes)
{
    if (std::strcmp(attribute(attributes, "type"), "application/x-shockwave-flash") != 0)
        return;
    entry.duration = read_feed_integer(attribute(attributes, "duration"));
    entry.video_url = attribute(attributes, "url");
}

void YouTube_Client::read_thumbnail(const char** attributes)
{
    // The narrowest thumbnail is kept; of equal widths the first.
    int32_t width = read_feed_integer(attribute(attributes, "width"));
    // With widths 120, 90 and 90 in turn, the first 90 is kept. A stored width of 0 counts as none
    // yet, so any later thumbnail replaces it.
    if (entry.thumbnail_width != 0 && entry.thumbnail_width <= width)
        return;
    entry.thumbnail_width = width;
    entry.thumbnail_height = read_feed_integer(attribute(attributes, "height"));
    entry.thumbnail_url = attribute(attributes, "url");
}

void YouTube_Client::append_text(const char* chunk, size_t length)
{
    if (!state_elements[parse_state].collects_text)
        return;
    size_t kept = bounded_piece_length(chunk, length, text_length, TEXT_CAPACITY, text_was_cut);
    std::memcpy(text + text_length, chunk, kept);
    text_length += kept;
    // Kept null-terminated after every piece because end_element hands the buffer to
    // read_feed_integer and parse_time as a C string.
    text[text_length] = '\0';
}

void YouTube_Client::end_element(const char* name)
{
    Parse_State state = static_cast<Parse_State>(parse_state);
    // Only the end tag of the element the current state stands for moves it back to its parent;
    // any other end tag, such as that of an unknown element, is ignored.
    if (state == OUTSIDE || !ascii_equal_ignoring_case(name, state_elements[state].name))
        return;
    parse_state = state_elements[state].parent;
    switch (state) {
    case IN_TOTAL_RESULTS:
        total_results = read_feed_integer(text);
        if (listener)
            listener->on_total_results(total_results);
        break;
    case IN_START_INDEX:
        start_index = read_feed_integer(text);
        if (listener)
            listener->on_start_index(start_index);
        break;
    case IN_ENTRY:
        hand_over_entry();
        break;
    case IN_ID:
        entry.id.assign(text, text_length);
        break;
    case IN_PUBLISHED:
        entry.published = parse_time(text);
        break;
    case IN_TITLE:
        entry.title.assign(text, text_length);
        break;
    case IN_CONTENT:
        entry.content.assign(text, text_length);
        break;
    case IN_AUTHOR_NAME:
        entry.author_name.assign(text, text_length);
        break;
    case IN_AUTHOR_URI:
        entry.author_uri.assign(text, text_length);
        break;
    default:
        break;
    }
}

// Called at each entry end tag; with the limit of 50, the 51st entry and all after it are cleared
// unreported.
void YouTube_Client::hand_over_entry()
{
    // A page holds no more than was asked for, whatever the server sends.
    if (entries_left == 0) {
        entry.clear();
        return;
    }
    --entries_left;
    // A listener takes precedence: with one present, the results vector is not filled.
    if (listener)
        listener->on_entry(entry);
    else if (results)
        results->push_back(entry);
    entry.clear();
}
