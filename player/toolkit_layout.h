#pragma once
// The player layouts in the toolkit's types, for the windows that place,
// draw and take keys by them.

#include "player/layout/layout_geometry.h"
#include "player/layout/tv_wall_layout.h"

#include <wx/defs.h>
#include <wx/gdicmn.h>

inline wxPoint to_wx(const Layout_Point& point)
{
    return wxPoint(point.x, point.y);
}

inline wxSize to_wx(const Layout_Size& size)
{
    return wxSize(size.width, size.height);
}

inline wxRect to_wx(const Layout_Rect& rect)
{
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

inline Layout_Size to_layout(const wxSize& size)
{
    return Layout_Size{size.x, size.y};
}

// The wall's key for a toolkit key code.
inline Wall_Key wall_key_of(int key_code)
{
    switch (key_code) {
    case WXK_LEFT:
        return Wall_Key::left;
    case WXK_RIGHT:
        return Wall_Key::right;
    case WXK_UP:
        return Wall_Key::up;
    case WXK_DOWN:
        return Wall_Key::down;
    case WXK_HOME:
        return Wall_Key::home;
    case WXK_END:
        return Wall_Key::end;
    default:
        return Wall_Key::other;
    }
}
