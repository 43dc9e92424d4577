#include "player/rgb_bitmap_writer.h"

#include <cairo.h>
#include <cstddef>
#include <wx/bitmap.h>

bool write_rgb_pixels(wxBitmap& bitmap, const std::uint8_t* pixels, int width, int height)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() != width || bitmap.GetHeight() != height)
        return false;
    // The bitmap's own surface: what its drawing paints from. Creating a
    // context on it also drops the bitmap's other copies of its pixels, so
    // nothing stale is read back later.
    cairo_t* context = bitmap.CairoCreate();
    cairo_surface_t* surface = cairo_get_target(context);
    const bool writable = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE
        && cairo_image_surface_get_data(surface) != nullptr // null after a failed allocation
        && (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24
            || cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32)
        && cairo_image_surface_get_width(surface) == width
        && cairo_image_surface_get_height(surface) == height;
    if (writable) {
        cairo_surface_flush(surface);
        unsigned char* row = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y, row += stride) {
            // One native-endian word a pixel, opaque: 0xAARRGGBB.
            auto* out = reinterpret_cast<std::uint32_t*>(row);
            const std::uint8_t* in = pixels + static_cast<std::size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xff000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8
                    | in[2];
        }
        cairo_surface_mark_dirty(surface);
    }
    cairo_destroy(context);
    return writable;
}
