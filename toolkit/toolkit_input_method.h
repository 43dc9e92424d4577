#pragma once
// Input methods (the editors that compose Chinese, Japanese or Korean
// text). GTK drives them itself: its native text controls tell the input
// method where the caret is and which font they use, and a finished
// composition reaches the control as ordinary text. So the three moments
// where the program would help an input method along are hooks that do
// nothing here. Header-only, like the rest of the toolkit adaptation.

class wxWindow;

// A composition starts in `window`: GTK places the composition window at
// the caret and picks its font.
inline void input_method_composition_started(wxWindow& /*window*/) {}

// A composition finished: GTK delivers its characters to the control.
// Returns whether the program delivered them itself, which it never does.
inline bool input_method_composition_finished(wxWindow& /*window*/)
{
    return false;
}

// The input method sent a character: GTK keeps it from arriving twice.
inline void input_method_char(wxWindow& /*window*/) {}
