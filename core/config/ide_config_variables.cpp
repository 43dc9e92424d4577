/*
 * Keeps each variable as a vector of texts in a map ordered by name. Every typed accessor converts
 * to and from text and goes through get_values or get_value, which create whatever they touch. Two
 * spare members stand ready when the map or a list cannot grow: empty_values for a list that
 * cannot be created, and unkept_value for a position that cannot be reached. Callers therefore
 * always get a reference back. Writing emits only variables that have values, each capped at
 * CONFIG_VALUES_SAVED values.
 */
#include "core/config/ide_config_variables.h"

#include "core/config/config_number.h"
#include "core/config/config_value_encoding.h"
#include "core/text/hex.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>

namespace {

const char* name_or_empty(const char* name)
{
    return name ? name : "";
}

std::string printed_int(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

} // namespace

std::vector<std::string>* IDE_Config_Variables::find_or_create(const char* name)
{
    // operator[] inserts an empty list for a new name, and an allocation failure is turned into
    // null.
    try {
        return &variables[name_or_empty(name)];
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<std::string>& IDE_Config_Variables::get_values(const char* name)
{
    std::vector<std::string>* values = find_or_create(name);
    if (values)
        return *values;
    // Cleared on each use, since a caller may have filled it through the returned reference.
    empty_values.clear();
    return empty_values;
}

int IDE_Config_Variables::count(const char* name)
{
    return static_cast<int>(get_values(name).size());
}

std::string& IDE_Config_Variables::get_value(const char* name, int index)
{
    std::vector<std::string>& values = get_values(name);
    // Cleared on every call, so text written into it earlier never reads back.
    unkept_value.clear();
    // Comparing addresses tells the unkept list apart from a real list that happens to be empty.
    if (index < 0 || &values == &empty_values)
        return unkept_value;
    const auto position = static_cast<size_t>(index);
    if (position >= values.size()) {
        try {
            // Reading position 3 of a list with one value grows it to 4, with empty texts at
            // positions 1 to 3.
            values.resize(position + 1);
        } catch (const std::exception&) {
            return unkept_value;
        }
    }
    return values[position];
}

int IDE_Config_Variables::get_int(const char* name, int index)
{
    return parse_config_int(get_value(name, index));
}

bool IDE_Config_Variables::get_bool(const char* name, int index)
{
    return get_value(name, index) == "true";
}

void IDE_Config_Variables::get_colour(const char* name, unsigned char& r, unsigned char& g,
                                      unsigned char& b, int index)
{
    const std::string& value = get_value(name, index);
    uint32_t colour = 0;
    // Each hex digit shifts in four bits, so "#12ab3c" gives 0x12AB3C: r 0x12, g 0xAB, b 0x3C.
    // "#fff" gives r 0, g 0x0F, b 0xFF. A non-digit counts as 0, and extra digits push the first
    // ones out.
    if (!value.empty() && value[0] == '#') {
        for (size_t i = 1; i < value.size(); ++i)
            colour = colour << 4 | static_cast<uint32_t>(std::max(hex_digit_value(value[i]), 0));
    }
    r = static_cast<unsigned char>(colour >> 16);
    g = static_cast<unsigned char>(colour >> 8);
    b = static_cast<unsigned char>(colour);
}

int IDE_Config_Variables::find_value(const char* name, const std::string& value)
{
    const std::vector<std::string>& values = get_values(name);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            return static_cast<int>(i);
    }
    return -1;
}

int IDE_Config_Variables::find_int(const char* name, int value)
{
    const std::vector<std::string>& values = get_values(name);
    for (size_t i = 0; i < values.size(); ++i) {
        // Compares parsed numbers rather than texts, so the first value that parses to `value`
        // wins.
        if (parse_config_int(values[i]) == value)
            return static_cast<int>(i);
    }
    return -1;
}

void IDE_Config_Variables::set_value(const char* name, const std::string& value, int index)
{
    // A write at a position that cannot be reached lands in unkept_value and is lost.
    get_value(name, index) = value;
}

void IDE_Config_Variables::set_value(const char* name, const char* value, int index)
{
    set_value(name, std::string(value ? value : ""), index);
}

void IDE_Config_Variables::set_int(const char* name, int value, int index)
{
    set_value(name, printed_int(value), index);
}

void IDE_Config_Variables::set_bool(const char* name, bool value, int index)
{
    set_value(name, value ? "true" : "false", index);
}

void IDE_Config_Variables::set_colour(const char* name, unsigned char r, unsigned char g,
                                      unsigned char b, int index)
{
    char buffer[16];
    // Two lower-case hex digits each, so (255, 0, 16) gives "#ff0010", which get_colour reads
    // back.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", r, g, b);
    set_value(name, buffer, index);
}

void IDE_Config_Variables::insert_value(const char* name, const std::string& value, int index)
{
    std::vector<std::string>& values = get_values(name);
    if (index < 0 || &values == &empty_values)
        return;
    const auto position = static_cast<size_t>(index);
    try {
        // Inserting at 3 into a list with one value first pads it to 3 values, so the new value
        // lands at position 3. Inserting at the size appends.
        if (values.size() < position)
            values.resize(position);
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(position), value);
    } catch (const std::exception&) {
    }
}

void IDE_Config_Variables::insert_value(const char* name, const char* value, int index)
{
    insert_value(name, std::string(value ? value : ""), index);
}

void IDE_Config_Variables::insert_int(const char* name, int value, int index)
{
    insert_value(name, printed_int(value), index);
}

bool IDE_Config_Variables::erase_value(const char* name, int index)
{
    auto found = variables.find(name_or_empty(name));
    if (found == variables.end() || index < 0)
        return false;
    std::vector<std::string>& values = found->second;
    const auto position = static_cast<size_t>(index);
    if (position >= values.size())
        return false;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(position));
    if (values.empty())
        variables.erase(found);
    return true;
}

bool IDE_Config_Variables::clear_values(const char* name)
{
    auto found = variables.find(name_or_empty(name));
    if (found == variables.end())
        return false;
    variables.erase(found);
    return true;
}

bool IDE_Config_Variables::write(std::string& out, int indent) const
{
    const std::string tabs(static_cast<size_t>(indent > 0 ? indent : 0), '\t');
    // The map's byte-wise name order fixes the order of variables in the file.
    for (const auto& [name, values] : variables) {
        // Empty lists, such as those left behind by count or find_value, are skipped.
        if (values.empty())
            continue;
        out += tabs + "<variable name=\"" + xml_escaped_name(name) + "\">\n";
        // Values past the first CONFIG_VALUES_SAVED stay in memory but are gone after the next
        // load.
        const size_t saved = values.size() < CONFIG_VALUES_SAVED ? values.size() : CONFIG_VALUES_SAVED;
        for (size_t i = 0; i < saved; ++i)
            out += tabs + "\t<value>" + xml_escaped(encoded_config_value(values[i])) + "</value>\n";
        out += tabs + "</variable>\n";
    }
    return true;
}
