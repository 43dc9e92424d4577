/*
 * Reduces a name from the network to a plain file name; for example, a\b/setup.exe gives
 * setup.exe, while dir/ leaves nothing and gives the fallback.
 */
#include "app/updater/engine/installer_file_name.h"

#include "core/text/utf8.h"

namespace {

constexpr size_t NAME_MAX_BYTES = 255;
const char FALLBACK_NAME[] = "corvid-installer";

} // namespace

std::string installer_file_name(const std::string& name)
{
    const std::string::size_type separator = name.find_last_of("/\\");
    const std::string base = separator == std::string::npos ? name : name.substr(separator + 1);
    std::string safe;
    for (char byte : base) {
        const unsigned char code = static_cast<unsigned char>(byte);
        // Each replaced byte becomes one byte, and bytes of 0x80 and above pass unchanged, so
        // UTF-8 names survive.
        safe += code < 0x20 || code == 0x7f ? '_' : byte;
    }
    safe = utf8_cut(safe, NAME_MAX_BYTES);
    if (safe.empty() || safe == "." || safe == "..")
        return FALLBACK_NAME;
    return safe;
}
