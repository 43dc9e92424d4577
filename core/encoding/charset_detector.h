#pragma once
// Guesses the charset of a text over uchardet's C interface: feed the text
// in blocks, then `finish` answers with uchardet's name for it ("SHIFT_JIS",
// "UTF-16", ...; empty when it has no answer) and makes the detector ready
// for the next text.

#include <cstddef>
#include <string>
#include <uchardet/uchardet.h>

class Charset_Detector {
public:
    Charset_Detector();
    ~Charset_Detector();
    Charset_Detector(const Charset_Detector&) = delete;
    Charset_Detector& operator=(const Charset_Detector&) = delete;

    // Always 1: a block the detector cannot use only makes its answer
    // vaguer.
    int feed(const char* data, size_t length);
    std::string finish();

private:
    uchardet_t detector;
};
