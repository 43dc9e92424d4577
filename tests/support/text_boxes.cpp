/*
 * Reports layout problems among drawn boxes as readable lines, each box shown by its text,
 * top-left corner and size.
 */
#include "tests/support/text_boxes.h"

namespace {

std::string described(const Drawn_Box& drawn)
{
    const wxRect& box = drawn.box;
    return "\"" + drawn.what + "\" at (" + std::to_string(box.x) + ", " + std::to_string(box.y) + ") "
        + std::to_string(box.width) + "x" + std::to_string(box.height);
}

} // namespace

std::vector<std::string> overlapping_boxes(const std::vector<Drawn_Box>& boxes)
{
    std::vector<std::string> overlaps;
    // Each unordered pair is tested once, so three boxes that all overlap give three lines.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].box.Intersects(boxes[j].box))
                overlaps.push_back(described(boxes[i]) + " | " + described(boxes[j]));
    return overlaps;
}

std::vector<std::string> boxes_outside(const std::vector<Drawn_Box>& boxes, const wxRect& area)
{
    std::vector<std::string> outside;
    for (const Drawn_Box& drawn : boxes)
        if (!area.Contains(drawn.box))
            outside.push_back(described(drawn));
    return outside;
}
