// Writing "bookmark.xml".

#include "stores/bookmarks/corvid_db.h"

#include "core/config/config_value_encoding.h"
#include "core/os/atomic_file.h"
#include "core/text/utf8.h"

#include <algorithm>

namespace {

// How many bytes of the value the first `limit` bytes of its
// quoted-printable form hold whole: an escape "=XX" stands for one byte.
size_t value_bytes_within(const std::string& encoded, size_t limit)
{
    // Example: for "a=C3=A9b" and a limit of 4, "a" fits, then "=C3" ends exactly at 4, and "=A9"
    // would reach 7, so 2 is returned; such a count can end inside a UTF-8 character.
    size_t bytes = 0;
    for (size_t pos = 0; pos < encoded.size(); ++bytes) {
        const size_t length = encoded[pos] == '=' ? 3 : 1;
        if (pos + length > limit)
            break;
        pos += length;
    }
    return bytes;
}

void append_line(std::string& out, int tabs, const char* element, const std::string& written)
{
    out.append(static_cast<size_t>(tabs), '\t');
    out += std::string("<") + element + ">" + written + "</" + element + ">\n";
}

void append_text(std::string& out, const char* element, const std::string& value)
{
    // Each text value is written at depth two, inside its record element, and escaped by
    // escape_text.
    append_line(out, 2, element, Corvid_DB::escape_text(value));
}

void append_number(std::string& out, const char* element, int number)
{
    // Numbers are written as plain decimal with no escaping; the reader turns them back with
    // parse_config_int.
    append_line(out, 2, element, std::to_string(number));
}

void append_video(std::string& out, const Video_Entry& video)
{
    // PublishDate is read but never written. The reader matches by name, so this order need not
    // follow its table.
    out += "\t<Video>\n";
    append_text(out, "Title", video.title);
    append_text(out, "Author", video.author_name);
    append_text(out, "Description", video.content);
    append_text(out, "VideoData", video.video_url);
    append_number(out, "ViewCount", video.view_count);
    append_number(out, "Duration", video.duration);
    append_number(out, "AverageRate", video.rating);
    append_text(out, "Thumbnail", video.thumbnail_url);
    append_number(out, "ThumbnailWidth", video.thumbnail_width);
    append_number(out, "ThumbnailHeight", video.thumbnail_height);
    out += "\t</Video>\n";
}

// Authors and searches share the three numbers.
template <typename Record>
void append_checked_record(std::string& out, const char* element, const char* text_element,
                           const std::string& text, const Record& record)
{
    out += std::string("\t<") + element + ">\n";
    append_text(out, text_element, text);
    append_number(out, "Period", record.period);
    append_number(out, "Order", record.order);
    append_number(out, "LastCheckDate", record.last_check_date);
    out += std::string("\t</") + element + ">\n";
}

void append_entry(std::string& out, const Bookmark_Entry& entry)
{
    Video_Entry video;
    Author_Entry author;
    Search_Entry search;
    // Each getter fails unless the entry holds that kind, so at most one branch runs and an EMPTY
    // entry writes nothing.
    if (entry.get_video(&video))
        append_video(out, video);
    else if (entry.get_author(&author))
        append_checked_record(out, "Author", "Name", author.name, author);
    else if (entry.get_search(&search))
        append_checked_record(out, "Search", "Text", search.text, search);
}

} // namespace

std::string Corvid_DB::escape_text(const std::string& text)
{
    // The limit is the one the reader applies: to the encoded text, which
    // it collects after the parser has undone the XML escapes. Cutting the
    // escaped form instead would shorten a value at every save.
    std::string encoded = encoded_config_value(text);
    // Only an over-long value is redone: the cut is made on the original text and that prefix
    // encoded again, rather than slicing the encoded string.
    if (encoded.size() > BOOKMARK_TEXT_MAX) {
        const size_t whole = value_bytes_within(encoded, BOOKMARK_TEXT_MAX);
        const size_t kept = utf8_prefix_length(text.data(), text.size(), whole);
        encoded = encoded_config_value(text.substr(0, kept));
    }
    return xml_escaped(encoded);
}

std::string Corvid_DB::document() const
{
    // The list sits in "Bookmark" inside a "Corvid" root; the reader looks only for "Bookmark" and
    // ignores the root's name.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Corvid>\n<Bookmark>\n";
    for (const Bookmark_Entry& entry : entries)
        append_entry(out, entry);
    out += "</Bookmark>\n</Corvid>\n";
    return out;
}

bool Corvid_DB::write(const char* file_path)
{
    if (!file_path)
        return false;
    // When ready_to_replace refuses, nothing is written and the file on disk stays as it was.
    if (!damaged.ready_to_replace(file_path))
        return false;
    // The whole document is built in memory first and handed over in one call.
    return write_file_atomically(file_path, document());
}
