#pragma once
// What of a PNG thumbnail reaches the decoder. Its text and colour profile
// chunks are compressed, and the decoder inflates them whole into memory:
// two megabytes of them become gigabytes. Its image data, too, is inflated
// to the end, however far past the picture's rows it goes.

#include "thumbnails/body_bytes.h"

#include <cstdint>
#include <string>

// What the image data of the PNG whose header's 13 bytes of data start at
// `ihdr` inflates to: every row with its filter byte, every pass of an
// interlaced one; 0 for a header that is broken.
std::uint64_t png_row_bytes(const Body_Bytes& bytes, size_t ihdr);

// The PNG `body`, whose header the header check accepted (its rows are
// what is held), with only the chunks its picture is made of (header,
// palette, transparency, image data, end), into `kept`, its image data
// inflated here and stored uncompressed; false when its header is broken,
// its image data is broken or inflates to more than its rows hold, or a
// header chunk comes after it.
bool png_for_decoding(const std::string& body, std::string& kept);
