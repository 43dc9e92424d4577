#include "panes/video_list/text_wrap.h"

#include "core/text/utf8.h"

#include <algorithm>

Line_Spacing line_spacing_for(int font_height)
{
    Line_Spacing spacing;
    spacing.height = std::max(WRAP_LINE_HEIGHT, font_height);
    spacing.pitch = std::max(WRAP_LINE_PITCH, font_height);
    return spacing;
}

// The least fields hold their lines with two pixels to spare: three lines
// in 42, one in 14.
int field_height_for(int lines, const Line_Spacing& spacing)
{
    return (lines - 1) * spacing.pitch + spacing.height + 2;
}

std::vector<Wrapped_Line> wrap_text_lines(const std::string& text, int width, int height,
                                          const std::vector<int>& edges, const Line_Spacing& spacing)
{
    // A character the measure missed takes no room.
    const auto edge = [&edges](size_t character) {
        return edges.empty() ? 0 : edges[std::min(character, edges.size() - 1)];
    };
    std::vector<Wrapped_Line> lines;
    std::string line;
    int line_left = 0; // where the line starts in the one-line measure
    int top = 0;
    size_t pos = 0;
    for (size_t character = 0; pos < text.size() && top + spacing.height <= height; ++character) {
        const size_t length = utf8_sequence_length(text, pos);
        if (line.size() + length > WRAP_LINE_MAX)
            break;
        const size_t line_end = line.size();
        line.append(text, pos, length);
        pos += length;
        if (line_end > 0 && edge(character) - line_left > width) {
            lines.push_back({line.substr(0, line_end), top});
            line.erase(0, line_end);
            line_left = edge(character - 1);
            top += spacing.pitch;
        }
    }
    if (!line.empty() && top + spacing.height < height)
        lines.push_back({line, top});
    return lines;
}
