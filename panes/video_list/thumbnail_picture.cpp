#include "panes/video_list/thumbnail_picture.h"

#include "panes/video_list/thumbnail_header.h"

#include <wx/log.h>
#include <wx/mstream.h>

namespace {

wxBitmapType handler_type(Picture_Format format)
{
    switch (format) {
    case Picture_Format::PNG: return wxBITMAP_TYPE_PNG;
    case Picture_Format::JPEG: return wxBITMAP_TYPE_JPEG;
    case Picture_Format::GIF: return wxBITMAP_TYPE_GIF;
    case Picture_Format::BMP: return wxBITMAP_TYPE_BMP;
    case Picture_Format::UNKNOWN: break;
    }
    return wxBITMAP_TYPE_INVALID;
}

} // namespace

std::unique_ptr<wxImage> thumbnail_image_from_body(const std::string& body)
{
    // The handler is the one the header was read for: no other handler
    // gets to guess at the bytes.
    const Picture_Header header = read_picture_header(body);
    if (!thumbnail_header_acceptable(header))
        return nullptr;
    wxLogNull quiet; // this thread's messages only
    wxMemoryInputStream stream(body.data(), body.size());
    auto image = std::make_unique<wxImage>();
    if (!image->LoadFile(stream, handler_type(header.format)) || !image->IsOk() ||
        image->GetWidth() > static_cast<int>(THUMBNAIL_SIDE_MAX) ||
        image->GetHeight() > static_cast<int>(THUMBNAIL_SIDE_MAX))
        return nullptr;
    return image;
}
