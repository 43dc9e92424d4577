#include "app/toolbar/toolbar_layout.h"

#include <algorithm>

namespace {

constexpr int area_start = toolbar_gap / 2;

int area_width(int cell_width)
{
    return cell_width - toolbar_gap;
}

} // namespace

int toolbar_cell_width_for(int label_width)
{
    return std::max(toolbar_cell_width, label_width + toolbar_gap);
}

// Two pixels under the label, as the least strip leaves under a label of
// the font it was drawn for.
int toolbar_height_for(int label_height)
{
    return std::max(toolbar_height, toolbar_label_y + label_height + 2);
}

int toolbar_tool_at(int x, size_t tool_count, int cell_width)
{
    if (x < 0)
        return -1;
    const int index = x / cell_width;
    const int offset = x % cell_width;
    // Both edges count: the area's pixels plus the one after it.
    if (offset < area_start || offset > area_start + area_width(cell_width))
        return -1;
    if (static_cast<size_t>(index) >= tool_count)
        return -1;
    return index;
}

Toolbar_Tool_Span toolbar_tools_in(int x, int width, size_t tool_count, int cell_width)
{
    Toolbar_Tool_Span span;
    const int count = static_cast<int>(tool_count);
    const int first = x / cell_width;
    if (x < 0 || first >= count)
        return span;
    int last = (x + width) / cell_width;
    if (last > count - 1)
        last = count - 1;
    span.first = first;
    span.last = last;
    return span;
}

int toolbar_item_x(int cell_x, int item_width, int cell_width)
{
    const int area = area_width(cell_width);
    if (item_width >= area)
        return cell_x + area_start;
    return cell_x + area_start + (area - item_width) / 2;
}
