#pragma once
// How one value, and the names around it, are written in the settings file.

#include <string>

// The quoted-printable form of the longest prefix of `value` whose form
// fits in CONFIG_TEXT_MAX bytes; a value cut short is cut between
// characters, never inside one.
std::string encoded_config_value(const std::string& value);

// The value that the quoted-printable `text` read from the file gives.
// When `text` was cut short, the value is cut back to whole characters.
std::string decoded_config_value(const std::string& text, bool text_was_cut);

// Element text: "<", ">" and "&" escaped, every other byte unchanged.
std::string xml_escaped(const std::string& text);

// Attribute text: as element text, and the double quote, tab, line feed
// and carriage return escaped too.
std::string xml_escaped_name(const std::string& name);
