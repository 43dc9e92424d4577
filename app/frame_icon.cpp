#include "app/frame_icon.h"

#include "core/os/paths.h"

#include <strings.h>
#include <vector>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

const char* const ICON_FILE = "icon/corvid-logo.ico";

} // namespace

std::string frame_icon_path(const std::string& install_dir)
{
    if (!install_dir.empty())
        return install_dir + "/" + ICON_FILE;
    std::vector<std::string> found;
    find_application_file(ICON_FILE, found);
    return found.empty() ? std::string() : found.front();
}

wxBitmapType icon_image_type(const std::string& path)
{
    if (path.size() < 4)
        return wxBITMAP_TYPE_BMP;
    const char* extension = path.c_str() + path.size() - 4;
    if (strcasecmp(extension, ".ico") == 0)
        return wxBITMAP_TYPE_ICO;
    if (strcasecmp(extension, ".png") == 0)
        return wxBITMAP_TYPE_PNG;
    return wxBITMAP_TYPE_BMP;
}

wxIcon load_frame_icon(const std::string& path)
{
    wxIcon icon;
    if (path.empty())
        return icon;
    wxLogNull quiet; // a broken file must not raise a message box
    // The first image of the file, as an icon file lists its best first.
    wxImage image;
    if (image.LoadFile(wxString::FromUTF8(path), icon_image_type(path), 0) && image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
