#include "app/toolbar/toolbar_layout.h"

namespace {

constexpr int area_start = toolbar_gap / 2;

} // namespace

int toolbar_tool_at(int x, size_t tool_count)
{
    if (x < 0)
        return -1;
    const int index = x / toolbar_cell_width;
    const int offset = x % toolbar_cell_width;
    // Both edges count: the area's 64 pixels plus the one after it.
    if (offset < area_start || offset > area_start + toolbar_tool_width)
        return -1;
    if (static_cast<size_t>(index) >= tool_count)
        return -1;
    return index;
}

Toolbar_Tool_Span toolbar_tools_in(int x, int width, size_t tool_count)
{
    Toolbar_Tool_Span span;
    const int count = static_cast<int>(tool_count);
    const int first = x / toolbar_cell_width;
    if (x < 0 || first >= count)
        return span;
    int last = (x + width) / toolbar_cell_width;
    if (last > count - 1)
        last = count - 1;
    span.first = first;
    span.last = last;
    return span;
}

int toolbar_item_x(int cell_x, int item_width)
{
    if (item_width >= toolbar_tool_width)
        return cell_x + area_start;
    return cell_x + area_start + (toolbar_tool_width - item_width) / 2;
}
