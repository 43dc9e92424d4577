#pragma once
// What of a PNG thumbnail reaches the decoder. Its text and colour profile
// chunks are compressed, and the decoder inflates them whole into memory:
// two megabytes of them become gigabytes. Its image data, too, is inflated
// to the end, however far past the picture's rows it goes, and in as many
// deflate blocks as it comes in, each maybe with code tables to build.

#include "thumbnails/body_bytes.h"

#include <cstdint>
#include <string>

// What the image data of the PNG whose header's 13 bytes of data start at
// `ihdr` inflates to: every row with its filter byte, every pass of an
// interlaced one; 0 for a header that is broken.
std::uint64_t png_row_bytes(const Body_Bytes& bytes, size_t ihdr);

// The most deflate blocks an encoder writes the rows of that PNG in. Each
// block may define code tables, whose building costs as much as inflating
// a few hundred bytes: image data of blocks that each define tables and
// hold nothing costs far more than the rows it makes.
std::uint64_t png_deflate_blocks_max(const Body_Bytes& bytes, size_t ihdr);

// The PNG `body`, whose header the header check accepted (its rows are
// what is held), with only the chunks its picture is made of (header,
// palette, transparency, image data, end), into `kept`, its image data
// inflated here and stored uncompressed; false when its header is broken
// or comes again, its image data is broken, inflates to more than its rows
// hold or comes in more deflate blocks than an encoder writes for them, or
// a palette or transparency chunk comes after it.
bool png_for_decoding(const std::string& body, std::string& kept);
