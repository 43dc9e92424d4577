#include "panes/video_list/cell_texts.h"

#include "client/video_entry.h"
#include "core/text/number_format.h"
#include "panes/video_list/text_wrap.h"
#include "toolkit/toolkit_text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>
#include <wx/intl.h>

namespace {

// The translation of a format, as UTF-8.
std::string translated(const char* format)
{
    return utf8_from_wx_string(wxGetTranslation(wxString::FromUTF8(format)));
}

// The whole formatted text, then cut like every drawn line: a translation
// may be longer than the original, and a cut must not split a character.
std::string drawn_line(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return utf8_cut(text, WRAP_LINE_MAX);
}

} // namespace

Cell_Texts cell_texts_of(const Video_Entry& entry)
{
    Cell_Texts texts;
    texts.duration = drawn_line("%02d:%02d", static_cast<int>(entry.duration / 60),
                                static_cast<int>(entry.duration % 60));
    texts.author = drawn_line(translated(wxTRANSLATE("Author: %s")).c_str(), entry.author_name.c_str());
    char views[32];
    format_with_thousands(views, sizeof views, entry.view_count);
    texts.views = drawn_line(translated(wxTRANSLATE("View: %s")).c_str(), views);
    texts.rating = drawn_line(translated(wxTRANSLATE("Rating: %d.%02d")).c_str(), static_cast<int>(entry.rating / 100),
                              static_cast<int>(entry.rating % 100));
    return texts;
}
