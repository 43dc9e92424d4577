#pragma once
// Decodes a fetched thumbnail body into plain RGB, on any thread, without
// the toolkit: the bytes come from the network, so only FFmpeg's image
// decoders (fuzzed upstream) read them, and only after the header check
// (thumbnail_header.h) has bounded the picture's size and the decoder's
// work.

#include <cstdint>
#include <string>
#include <vector>

struct Rgb_Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * 3 bytes a row, rows top down
};

// The first picture `body` holds (a GIF's first frame), decoded by one
// thread; false for a body whose header is refused, whose decoder fails,
// or whose picture is larger than a thumbnail can be.
bool decode_thumbnail(const std::string& body, Rgb_Picture& picture);
