/*
 * Gives the layout point, size and rectangle types field-by-field equality and stream output, so
 * gtest's EXPECT_EQ can compare them and print both values when they differ.
 */
#pragma once
// Layout points, sizes and rectangles compared and printed, so that a
// failure shows the values.

#include "player/layout/layout_geometry.h"

#include <ostream>

inline bool operator==(const Layout_Point& a, const Layout_Point& b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool operator==(const Layout_Size& a, const Layout_Size& b)
{
    return a.width == b.width && a.height == b.height;
}

// Equal only when all four fields match, so rectangles of the same size at different places
// differ.
inline bool operator==(const Layout_Rect& a, const Layout_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::ostream& operator<<(std::ostream& out, const Layout_Point& point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Layout_Size& size)
{
    return out << size.width << " x " << size.height;
}

inline std::ostream& operator<<(std::ostream& out, const Layout_Rect& rect)
{
    return out << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}
