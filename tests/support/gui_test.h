#pragma once
// Helpers for tests that drive windows: the toolkit was started once by the
// test program's main.

#include <chrono>
#include <functional>
#include <wx/event.h>

class wxWindow;

// Handles pending events (posted calls, idle work, delayed deletions) once.
void pump_events();

// Handles events until `done` holds or `limit` has passed; returns `done`.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(30));

// A mouse event of `type` at (x, y) on `window`, sent as the toolkit sends
// it: with the window's id.
void send_mouse_event(wxWindow* window, wxEventType type, int x, int y);

// Two quick left clicks at (x, y) on `window`, as the toolkit sends them:
// a press, then a double click.
void send_quick_clicks(wxWindow* window, int x, int y);
