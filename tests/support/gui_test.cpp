/*
 * Runs the toolkit's event loop from test code and feeds windows made-up mouse input. pump_until
 * repeats pump_events, 5 ms apart, until its condition holds or its limit passes. The mouse
 * helpers hand each event straight to the window, so its handlers have run before they return.
 */
#include "tests/support/gui_test.h"

#include <thread>
#include <wx/app.h>
#include <wx/window.h>

void pump_events()
{
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump_events();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void send_mouse_event(wxWindow* window, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetId(window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

void send_quick_clicks(wxWindow* window, int x, int y)
{
    send_mouse_event(window, wxEVT_LEFT_DOWN, x, y);
    send_mouse_event(window, wxEVT_LEFT_DCLICK, x, y);
}
