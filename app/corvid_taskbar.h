#pragma once
// A notification-area icon for the main window: a double-click hides or
// shows the window, its menu offers "Config", "Check Subscribe" and "E&xit".

#include <wx/taskbar.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

class Corvid_TaskBar : public wxTaskBarIcon {
public:
    explicit Corvid_TaskBar(wxTopLevelWindow* frame);
    ~Corvid_TaskBar() override = default;

protected:
    // Made anew each time; the toolkit deletes it after showing it.
    wxMenu* CreatePopupMenu() override;

private:
    void on_left_double_click(wxTaskBarIconEvent& event);
    void on_exit(wxCommandEvent& event);

    // Not owned; empty once the window is gone.
    wxWeakRef<wxTopLevelWindow> frame;
};
