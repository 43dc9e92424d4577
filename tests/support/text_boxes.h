#pragma once
// Checks on where texts were drawn: no two overlap, none leaves its place.

#include <string>
#include <vector>
#include <wx/gdicmn.h>

struct Drawn_Box {
    std::string what; // the text, or a name for a control or picture
    wxRect box;
};

// "a | b" for every two boxes that share a pixel.
std::vector<std::string> overlapping_boxes(const std::vector<Drawn_Box>& boxes);

// The boxes that do not lie wholly inside `area`.
std::vector<std::string> boxes_outside(const std::vector<Drawn_Box>& boxes, const wxRect& area);
