#pragma once
// Decodes a fetched thumbnail body into plain RGB at the size it is drawn,
// on any thread, without the toolkit: the bytes come from the network, so
// only FFmpeg's image decoders (fuzzed upstream) read them, and only what
// our own readers parsed (thumbnail_jpeg.h, thumbnail_png.h) after the
// header check (thumbnail_header.h) has bounded the picture's size and the
// decoder's work.

#include <cstdint>
#include <string>
#include <vector>

struct Picture_Size {
    int width = 0;
    int height = 0;
};

struct Rgb_Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * 3 bytes a row, rows top down
    // As the decoder made it, before it was scaled: the header's size, or
    // (JPEG) a half to an eighth of it.
    Picture_Size decoded;
};

// The size a picture of `width` × `height` is drawn at in `room`: its own
// when it fits, else shrunk to fit, keeping its shape.
Picture_Size drawn_size(std::uint32_t width, std::uint32_t height, Picture_Size room);

// The first picture `body` holds (a GIF's first frame) at its drawn_size()
// in `room`, decoded and scaled once by one thread; false for a body whose
// header is refused, whose decoder fails, or whose decoded picture is not
// the size its header said.
bool decode_thumbnail(const std::string& body, Picture_Size room, Rgb_Picture& picture);
