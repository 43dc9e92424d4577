#pragma once
// Turns a fetched thumbnail body into a picture, on any thread: a loader
// decodes, and only the bitmap is made on the GUI thread.

#include <memory>
#include <string>
#include <wx/image.h>

// The picture `body` holds at the size the list draws it (shrunk to fit
// THUMBNAIL_ROOM), decoded by thumbnail_decoder.h (never by the toolkit's
// image handlers); null for a body it refuses. The image is the
// caller's alone: hand it to the GUI thread whole, never a copy that shares
// its data.
std::unique_ptr<wxImage> thumbnail_image_from_body(const std::string& body);
