#pragma once
// The updater's byte counts: "2,500,000"; 0 gives the empty text.

#include <cstdint>
#include <string>

std::string updater_format_thousands(int64_t value);
