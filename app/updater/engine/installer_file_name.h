#pragma once
// The file name a save dialog proposes for an installer: the name comes
// from the network, so only a plain name in one directory is kept.

#include <string>

// The part of `name` after its last "/" or "\", with control characters
// as "_", cut on a character boundary to 255 bytes; "corvid-installer"
// when nothing usable is left ("", ".", "..").
std::string installer_file_name(const std::string& name);
