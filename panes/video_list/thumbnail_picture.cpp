/*
 * Decodes a thumbnail body with the thumbnail decoder, shrunk to fit the list's thumbnail room,
 * into a new toolkit image, or gives null when the decoder refuses the body or the image cannot be
 * made.
 */
#include "panes/video_list/thumbnail_picture.h"

#include "panes/video_list/cell_layout.h"
#include "thumbnails/thumbnail_decoder.h"

#include <algorithm>

std::unique_ptr<wxImage> thumbnail_image_from_body(const std::string& body)
{
    Rgb_Picture picture;
    if (!decode_thumbnail(body, {THUMBNAIL_ROOM.width, THUMBNAIL_ROOM.height}, picture))
        return nullptr;
    auto image = std::make_unique<wxImage>(picture.width, picture.height, false);
    if (!image->IsOk())
        return nullptr;
    std::copy(picture.rgb.begin(), picture.rgb.end(), image->GetData());
    return image;
}
