#pragma once
// The three action icons of a result cell, 16 x 16 with a transparent
// background.

#include <wx/bitmap.h>

struct Cell_Icons {
    wxBitmap play;     // a black triangle pointing right
    wxBitmap download; // a blue arrow pointing down over a grey box
    wxBitmap add;      // a red star: add to the video box
};

// Made from the built-in images; GUI thread only.
Cell_Icons make_cell_icons();
