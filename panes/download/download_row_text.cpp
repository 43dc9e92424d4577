#include "panes/download/download_row_text.h"

#include "core/text/toolkit_text.h"

namespace {

constexpr size_t LINE_MAX_BYTES = 127;
constexpr int LINE_HEIGHT = 12;
constexpr int LINE_PITCH = 14;

// A lead byte and the continuation bytes after it (at most 14); a byte that
// leads nothing is a character of its own.
size_t character_length(const std::string& text, size_t pos)
{
    size_t length = 1;
    if ((static_cast<unsigned char>(text[pos]) & 0xC0) == 0xC0)
        while (length < 15 && pos + length < text.size()
               && (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80)
            ++length;
    return length;
}

int text_width(wxDC& dc, const std::string& text)
{
    return dc.GetTextExtent(wx_string_from_utf8(text)).x;
}

void draw_line(wxDC& dc, int x, int y, const std::string& line)
{
    dc.DrawText(wx_string_from_utf8(line), x, y);
}

} // namespace

void wrap_text(wxDC& dc, int x, int y, int width, int height, const std::string& text)
{
    std::string line;
    int line_y = y;
    size_t pos = 0;
    while (pos < text.size() && line_y + LINE_HEIGHT - y <= height) {
        const size_t length = character_length(text, pos);
        if (line.size() + length > LINE_MAX_BYTES)
            break;
        line.append(text, pos, length);
        pos += length;
        if (text_width(dc, line) > width) {
            line.resize(line.size() - length);
            draw_line(dc, x, line_y, line);
            line_y += LINE_PITCH;
            line.assign(text, pos - length, length);
        }
    }
    if (!line.empty() && line_y + LINE_HEIGHT - y < height)
        draw_line(dc, x, line_y, line);
}
