#pragma once
// The toolkit sends the second of two quick clicks as a double click, in
// place of its button press. A window whose double click means nothing
// else takes it as one more click, so that no quick click is lost.

#include <wx/event.h>

// `on_click` handles the left button's presses and double clicks on
// `window` itself.
template <class Window>
void bind_left_clicks(Window* window, void (Window::*on_click)(wxMouseEvent&))
{
    window->Bind(wxEVT_LEFT_DOWN, on_click, window, window->GetId());
    window->Bind(wxEVT_LEFT_DCLICK, on_click, window, window->GetId());
}
