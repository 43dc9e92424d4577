/*
 * Shows the main frame maximised, and turns its GTK widget into the Xlib display and window id
 * that mark it as the instance window.
 */
#include "app/native_window.h"

#include "app/instance.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

void show_maximized(wxTopLevelWindow* frame)
{
    gtk_widget_realize(frame->GetHandle());
    frame->Show(true);
    frame->Maximize(true);
}

int mark_instance_window(wxTopLevelWindow* frame)
{
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    // An unrealised or non-X11 window passes nulls, which init_main_window answers with 1 without
    // marking anything.
    if (!window || !GDK_IS_X11_WINDOW(window))
        return init_main_window(nullptr, 0);
    return init_main_window(gdk_x11_display_get_xdisplay(gdk_window_get_display(window)),
                            gdk_x11_window_get_xid(window));
}
