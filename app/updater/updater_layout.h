#pragma once
// What the update window and the download window share: the icon, a panel
// with a status line over a row of buttons, and sizes that follow the
// status line's text.

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

struct Updater_Layout {
    wxPanel* panel = nullptr;
    wxStaticText* status_text = nullptr;
    wxBoxSizer* button_row = nullptr;
    wxSize status_min; // the status line's least size, whatever its text
};

// Sets the frame's icon ("icon/corvid-logo.ico", when it loads) and makes
// its panel and status line; the caller fills `button_row`.
Updater_Layout create_updater_layout(wxFrame* frame, const wxString& status, wxSize status_min);

// A button of the row: 10 px apart left, right and above.
wxButton* add_updater_button(const Updater_Layout& layout, wxWindowID id, const wxString& label);

// Puts the status line over the button row and fits the frame around them.
void finish_updater_layout(wxFrame* frame, const Updater_Layout& layout);

// Shows `text` in the status line, widened to show a longer text whole,
// and fits the frame to it.
void show_updater_status(wxFrame* frame, const Updater_Layout& layout, const wxString& text);
