// The frame's commands that open the program's own dialogs.

#include "app/corvid_frame.h"

#include "app/about_dialog.h"
#include "app/setup_dialog.h"

void Corvid_Frame::show_about()
{
    About_Dialog dialog(this);
    dialog.ShowModal();
}

void Corvid_Frame::show_setup()
{
    Setup_Dialog dialog(this);
    dialog.ShowModal();
}
