#include "app/corvid_taskbar.h"

#include <wx/menu.h>

Corvid_TaskBar::Corvid_TaskBar(wxTopLevelWindow* frame) : frame(frame)
{
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, &Corvid_TaskBar::on_left_double_click, this);
    Bind(wxEVT_MENU, &Corvid_TaskBar::on_exit, this, wxID_EXIT);
}

// "Config" and "Check Subscribe" have no handler.
wxMenu* Corvid_TaskBar::CreatePopupMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(wxID_OK, wxString::FromUTF8("Config"));
    menu->Append(wxID_OK, wxString::FromUTF8("Check Subscribe"));
    menu->AppendSeparator();
    menu->Append(wxID_EXIT, wxString::FromUTF8("E&xit"));
    return menu;
}

void Corvid_TaskBar::on_left_double_click(wxTaskBarIconEvent&)
{
    if (!frame)
        return;
    if (frame->IsShown()) {
        frame->Hide();
    } else {
        frame->Show();
        frame->Raise();
    }
}

// Through the close handler, so the window saves what it keeps and stops
// its work before it goes.
void Corvid_TaskBar::on_exit(wxCommandEvent&)
{
    if (frame)
        frame->Close(true);
}
