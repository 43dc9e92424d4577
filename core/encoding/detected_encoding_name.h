#pragma once
// The registered encoding for the detector's answer about a text.

#include <cstddef>
#include <string>

// `detected` is the detector's charset name (compared ignoring case);
// `start` holds the text's first `length` bytes (2 are enough), which tell
// UTF-16's byte order by its byte-order mark. An answer that names no
// registered encoding, or UTF-16 without a byte-order mark, gives "UTF-8".
const char* detected_encoding_name(const std::string& detected, const unsigned char* start,
                                   size_t length);
