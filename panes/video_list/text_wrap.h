#pragma once
// Breaks a text into the lines that fit a field of a cell. Lines break
// between characters, never inside one.

#include <string>
#include <vector>

// No drawn line is longer than this, in bytes.
constexpr size_t WRAP_LINE_MAX = 127;
// Lines are at least this high and this far apart.
constexpr int WRAP_LINE_HEIGHT = 12;
constexpr int WRAP_LINE_PITCH = 14;

// How high a font's lines are and how far apart: never less than the
// least ones above, more where the font is taller.
struct Line_Spacing {
    int height = WRAP_LINE_HEIGHT;
    int pitch = WRAP_LINE_PITCH;
};
Line_Spacing line_spacing_for(int font_height);

// A line of Latin, accented and CJK characters: as high as the lines of
// most texts get, where the characters of a line come from several fonts.
constexpr const char* LINE_HEIGHT_SAMPLE = "\xC3\x81gjy\xE5\x90\x89\xE4\xBB\x96";

// The height of a field that holds `lines` lines, with room to spare
// below the last one, as the last line needs.
int field_height_for(int lines, const Line_Spacing& spacing);

struct Wrapped_Line {
    std::string text;
    int top; // from the top of the field
};

// The lines of `text` to draw in a field `width` x `height`. `edges` holds
// the right edge of every character of `text` drawn on one line (as
// utf8_sequence_length counts them), from the text's left; the text is
// measured once, however it is broken. A line that would grow past
// WRAP_LINE_MAX bytes ends the text there. A character wider than the
// field stands alone on its line.
std::vector<Wrapped_Line> wrap_text_lines(const std::string& text, int width, int height,
                                          const std::vector<int>& edges,
                                          const Line_Spacing& spacing = Line_Spacing());
