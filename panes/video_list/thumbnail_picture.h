#pragma once
// Turns a fetched thumbnail body into a bitmap. GUI thread only.

#include <string>
#include <wx/bitmap.h>

// The picture `body` holds, in any format the image handlers registered
// at start-up read; an invalid bitmap when it holds none. Never logs or shows a
// message about a body that is no picture.
wxBitmap thumbnail_from_body(const std::string& body);
