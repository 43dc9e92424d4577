#include "panes/video_list/thumbnail_picture.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

wxBitmap thumbnail_from_body(const std::string& body)
{
    wxLogNull quiet;
    wxMemoryInputStream stream(body.data(), body.size());
    wxImage image;
    if (body.empty() || !image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxBitmap();
    return wxBitmap(image);
}
