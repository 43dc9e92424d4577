#pragma once
// What of a PNG thumbnail reaches the decoder. Its text and colour profile
// chunks are compressed, and the decoder inflates them whole into memory:
// two megabytes of them become gigabytes. Its image data, too, is inflated
// to the end, however far past the picture's rows it goes.

#include <string>

// The PNG `body` with only the chunks its picture is made of (header,
// palette, transparency, image data, end), into `kept`; false when its
// header is broken or its image data inflates to more than its rows hold.
bool png_for_decoding(const std::string& body, std::string& kept);
