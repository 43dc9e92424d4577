/*
 * Builds a proposed file name from a title by writing reserved characters as named entities and
 * control bytes as "_", then cutting on a character boundary and adding the extension.
 */
#include "stores/download/download_file_name.h"

#include "core/text/utf8.h"

namespace {

constexpr size_t NAME_MAX_BYTES = 255;
const char EXTENSION[] = ".flv";

const char* entity_for(char byte)
{
    switch (byte) {
    case '&': return "&amp;";
    case '/': return "&sol;";
    case '\\': return "&bsol;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case ':': return "&colon;";
    case '*': return "&ast;";
    case '?': return "&quest;";
    case '"': return "&quot;";
    case '|': return "&verbar;";
    default: return nullptr;
    }
}

} // namespace

std::string download_file_name(const std::string& title)
{
    std::string name;
    for (char byte : title) {
        // Compared unsigned so that the bytes of UTF-8 characters, above 0x7f, are kept instead of
        // being taken for control bytes.
        const unsigned char code = static_cast<unsigned char>(byte);
        if (const char* entity = entity_for(byte))
            name += entity;
        else if (code < 0x20 || code == 0x7f)
            name += '_';
        else
            name += byte;
    }
    // sizeof counts the terminating null, so 255 - 4 = 251 bytes are left for the name before
    // ".flv".
    return utf8_cut(name, NAME_MAX_BYTES - (sizeof EXTENSION - 1)) + EXTENSION;
}
