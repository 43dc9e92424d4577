#pragma once
// Numbers read from feed documents, never trusting their size.

#include <cstdint>

// A decimal integer as atoi reads it (leading blanks, a sign, digits up to
// the first other character; 0 without digits), but held to the 32-bit
// range instead of overflowing.
int32_t read_feed_integer(const char* text);

// An average rating times 100: the decimal text read as a double, rounded
// to single precision, multiplied by 100 in double precision and truncated
// toward zero (4.35 gives 434). 0 for a text without a number; held to
// the 32-bit range.
int32_t read_feed_rating(const char* text);
