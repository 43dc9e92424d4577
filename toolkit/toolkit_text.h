#pragma once
// The boundary between the program's UTF-8 strings and the toolkit's
// strings; only window code includes it.

#include "core/text/utf8.h"

#include <string>
#include <wx/string.h>

// UTF-8 text for the toolkit. Malformed bytes show as U+FFFD instead of
// losing the whole text.
inline wxString wx_string_from_utf8(const std::string& text)
{
    if (utf8_is_valid(text))
        return wxString::FromUTF8(text.data(), text.size());
    const std::string clean = utf8_sanitize(text);
    return wxString::FromUTF8(clean.data(), clean.size());
}

inline wxString wx_string_from_utf8(const char* text)
{
    return wx_string_from_utf8(std::string(text ? text : ""));
}

// Toolkit text as UTF-8.
inline std::string utf8_from_wx_string(const wxString& text)
{
    return text.utf8_string();
}

// Toolkit text as UTF-8 of at most `max_bytes`, cut on a character boundary.
inline std::string utf8_from_wx_string(const wxString& text, size_t max_bytes)
{
    return utf8_cut(text.utf8_string(), max_bytes);
}
