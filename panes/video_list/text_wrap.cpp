#include "panes/video_list/text_wrap.h"

#include "core/text/utf8.h"

std::vector<Wrapped_Line> wrap_text_lines(const std::string& text, int width, int height,
                                          const std::function<int(const std::string&)>& text_width)
{
    std::vector<Wrapped_Line> lines;
    std::string line;
    int top = 0;
    size_t pos = 0;
    while (pos < text.size() && top + WRAP_LINE_HEIGHT <= height) {
        const size_t length = utf8_sequence_length(text, pos);
        if (line.size() + length > WRAP_LINE_MAX)
            break;
        const size_t line_end = line.size();
        line.append(text, pos, length);
        pos += length;
        if (line_end > 0 && text_width(line) > width) {
            lines.push_back({line.substr(0, line_end), top});
            line.erase(0, line_end);
            top += WRAP_LINE_PITCH;
        }
    }
    if (!line.empty() && top + WRAP_LINE_HEIGHT < height)
        lines.push_back({line, top});
    return lines;
}
