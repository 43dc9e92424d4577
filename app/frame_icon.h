#pragma once
// The main frame's icon: "icon/corvid-logo.ico" under the installation
// directory when one is configured, else next to the executable.

#include <string>
#include <wx/icon.h>

// The icon file's path; empty when none was found next to the executable.
std::string frame_icon_path(const std::string& install_dir);

// The image type for a path, by its last four characters ignoring case:
// ".ico", ".png", else BMP.
wxBitmapType icon_image_type(const std::string& path);

// The icon loaded from `path`; an invalid icon when it cannot be read.
// Never shows a message.
wxIcon load_frame_icon(const std::string& path);
