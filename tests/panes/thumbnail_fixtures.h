#pragma once
// Thumbnail bodies for the tests: small real pictures made by the toolkit's
// encoders, and hostile ones a service could send, made byte by byte.

#include "tests/support/thumbnail_samples.h"

#include <string>
#include <vector>
#include <wx/image.h>

// A picture of `width` × `height` in one colour, as the handler of `type`
// writes it.
std::string encoded_picture(wxBitmapType type, int width, int height);

void put_be16(std::string& bytes, size_t offset, unsigned value);
void put_le16(std::string& bytes, size_t offset, unsigned value);

// A progressive JPEG as large as a thumbnail's may be, with `scans` scans
// of little data each: what a decoder passes over `scans` times.
std::string jpeg_of_scans(int scans);

struct Hostile_Picture {
    const char* what;
    std::string body;
    bool decoded; // a picture comes out of it; refused otherwise
};

// Pictures that crashed, hung or swelled a decoder, each within the
// header's size bound.
std::vector<Hostile_Picture> hostile_pictures();

// The most memory the process has held so far, in bytes.
long long peak_memory();
