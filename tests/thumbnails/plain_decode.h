#pragma once
// What FFmpeg's decoder makes of a body handed to it as it is, with no
// reader of ours before it: the faults the readers mend, and the picture
// a decode at the drawn size must look like.

#include "thumbnails/thumbnail_decoder.h"

#include <string>

// The first picture of `body`, decoded whole by the decoder of `codec`
// ("mjpeg", "png", "gif", "bmp") and converted to RGB24 at its own size
// (bicubic); an empty picture when it fails.
Rgb_Picture plain_decode(const std::string& body, const char* codec);
