#pragma once
// Writes packed RGB24 pixels into a kept bitmap in place. The bitmap keeps
// the drawing surface the toolkit paints from, so showing a new picture
// costs one pass over its pixels instead of a new bitmap and a new surface.

#include <cstdint>

class wxBitmap;

// `bitmap` must be `width` x `height` and not shared with another wxBitmap
// (a write changes every copy that shares its data). pixels: width * 3
// bytes a row, rows back to back. False when the bitmap has no surface
// that can be written (it is left as it was).
bool write_rgb_pixels(wxBitmap& bitmap, const std::uint8_t* pixels, int width, int height);
