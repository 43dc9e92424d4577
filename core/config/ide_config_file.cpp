// Reading and writing "corvid.xml".

#include "core/config/ide_config.h"

#include "core/config/config_sections.h"
#include "core/config/config_value_encoding.h"
#include "core/os/atomic_file.h"
#include "core/os/files.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/xml_parse_error.h"

#include <cstdio>
#include <expat.h>

namespace {

// Matched in any ASCII case when reading, and written in exactly this form.
const char ROOT_ELEMENT[] = "Quillon";


// The value of the last attribute called "name" (in any case), or null.
const char* name_attribute(const char** attributes)
{
    const char* found = nullptr;
    // Expat passes attributes as a null-terminated array of name and value pairs, so the loop
    // steps by two. A later match replaces an earlier one.
    for (const char** pair = attributes; pair[0]; pair += 2) {
        if (ascii_equal_ignoring_case(pair[0], "name"))
            found = pair[1];
    }
    return found;
}

} // namespace

bool IDE_Config::load(const char* file_path)
{
    FILE* file = file_path ? utf8_fopen(file_path, "rb") : nullptr;
    if (!file)
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        std::fclose(file);
        return false;
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, on_start_element, on_end_element);
    XML_SetCharacterDataHandler(parser, on_character_data);
    // Clears reader state left over from an earlier load by this object; sections read before then
    // stay.
    state = OUTSIDE_ROOT;
    variable_name.clear();
    current_section = &own_section;

    // The whole file is kept in memory so that a malformed one can be copied aside by keep_copy.
    std::string content;
    bool well_formed = true;
    char chunk[4096];
    size_t length;
    while ((length = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, length);
        // Reading goes on after an error, so that `content` still holds the whole file for that
        // copy.
        if (XML_Parse(parser, chunk, static_cast<int>(length), XML_FALSE) == XML_STATUS_ERROR) {
            report_xml_parse_error(parser);
            well_formed = false;
        }
    }
    // A read error ends the loop just as end of file does, and ferror tells the two apart.
    const bool read_whole = !std::ferror(file);
    std::fclose(file);
    // A document cut short fails only here, and without a message.
    if (XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_ERROR)
        well_formed = false;
    XML_ParserFree(parser);

    // What could not be read must survive the next save.
    if (!read_whole)
        damaged.refuse(file_path);
    else if (!well_formed)
        damaged.keep_copy(file_path, content);
    // Only a file that cannot be opened, or a parser that cannot be made, gives false.
    return true;
}

bool IDE_Config::write(const char* file_path)
{
    // Writing stops whenever `damaged` reports that this path cannot be replaced yet.
    if (!file_path || !damaged.ready_to_replace(file_path))
        return false;
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out += std::string("<") + ROOT_ELEMENT + ">\n";
    // Sections come out in the map's byte-wise name order, so saving the same settings twice gives
    // the same text.
    for (const auto& [name, section] : config_sections().sections) {
        out += "\t<section name=\"" + xml_escaped_name(name) + "\">\n";
        // Variables sit two tabs deep, one level inside the section element.
        section->variables.write(out, 2);
        out += "\t</section>\n";
    }
    out += std::string("</") + ROOT_ELEMENT + ">\n";
    return write_file_atomically(file_path, out);
}

void IDE_Config::on_start_element(void* user_data, const char* name, const char** attributes)
{
    static_cast<IDE_Config*>(user_data)->start_element(name, attributes);
}

void IDE_Config::on_end_element(void* user_data, const char* name)
{
    static_cast<IDE_Config*>(user_data)->end_element(name);
}

void IDE_Config::on_character_data(void* user_data, const char* data, int length)
{
    static_cast<IDE_Config*>(user_data)->collect_text(data, length);
}

void IDE_Config::start_element(const char* name, const char** attributes)
{
    // Elements are recognised by name alone, whatever their nesting, and unknown elements leave
    // the state as it is.
    if (ascii_equal_ignoring_case(name, ROOT_ELEMENT)) {
        state = IN_ROOT;
    } else if (ascii_equal_ignoring_case(name, "section")) {
        state = IN_SECTION;
        // A section without a name is read but never saved.
        const char* section_name = name_attribute(attributes);
        IDE_Config_Section* found = section_name ? find_or_create_config_section(section_name) : nullptr;
        // When the section cannot be created, its values go to this object's own section, which is
        // never written.
        current_section = found ? found : &own_section;
    } else if (ascii_equal_ignoring_case(name, "variable")) {
        state = IN_VARIABLE;
        const char* attribute = name_attribute(attributes);
        // A variable without a name attribute files its values under the empty name.
        variable_name = attribute ? attribute : "";
    } else if (ascii_equal_ignoring_case(name, "value")) {
        state = IN_VALUE;
        // Each value starts its text afresh, and the cut flag starts clear for that value alone.
        text.clear();
        text_was_cut = false;
    }
}

void IDE_Config::end_element(const char* name)
{
    // An end tag counts only when it closes the level the state is at, so stray end tags change
    // nothing.
    if (state == IN_ROOT && ascii_equal_ignoring_case(name, ROOT_ELEMENT)) {
        state = OUTSIDE_ROOT;
    } else if (state == IN_SECTION && ascii_equal_ignoring_case(name, "section")) {
        state = IN_ROOT;
    } else if (state == IN_VARIABLE && ascii_equal_ignoring_case(name, "variable")) {
        variable_name.clear();
        state = IN_SECTION;
    } else if (state == IN_VALUE && ascii_equal_ignoring_case(name, "value")) {
        // get_values creates the variable, so values are appended in file order. When it cannot
        // create it, the value goes to a list that nothing keeps.
        current_section->variables.get_values(variable_name.c_str())
            .push_back(decoded_config_value(text, text_was_cut));
        state = IN_VARIABLE;
    }
}

void IDE_Config::collect_text(const char* data, int length)
{
    // Text outside a value element, such as indentation, is ignored.
    if (state != IN_VALUE || length <= 0)
        return;
    // Expat can split one value's text over several calls, so the pieces are appended, capped at
    // CONFIG_TEXT_MAX in total, with text_was_cut passed along.
    text.append(data, bounded_piece_length(data, static_cast<size_t>(length), text.size(),
                                           CONFIG_TEXT_MAX, text_was_cut));
}
