#pragma once
// Integers read back from the settings file.

#include <string>

// The number at the start of `text` as atoi reads it (leading white space,
// an optional sign, decimal digits; 0 when there are none), held to the
// range of int instead of overflowing.
int parse_config_int(const std::string& text);
