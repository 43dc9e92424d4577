#pragma once
// One tool of the toolbar strip: an icon, a label and an action.

#include <string>

class wxBitmap;

class Toolbar_Tool {
public:
    // Virtual so that the canvas, which owns its tools through this type,
    // destroys each one whole.
    virtual ~Toolbar_Tool() = default;

    // Runs the tool's action.
    virtual void on_click() = 0;
    // Copies the icon into `out`; leaves `out` unchanged without a valid icon.
    virtual void get_bitmap(wxBitmap& out) = 0;
    // The label, translated, as UTF-8.
    virtual void get_label(std::string& out) = 0;
    // The help text, translated, as UTF-8.
    virtual void get_help_text(std::string& out) = 0;
};
