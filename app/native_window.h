#pragma once

class wxTopLevelWindow;

// Shows the frame, maximised. Its native window is made first: left to
// itself the toolkit would lay the window out at a placeholder size that
// the menu bar does not fit, and GTK would warn.
void show_maximized(wxTopLevelWindow* frame);

// Hands the frame's X window to the instance marking of the OS layer (its
// WM_CLASS becomes the instance class). Returns what that gives; nothing
// happens off X11.
int mark_instance_window(wxTopLevelWindow* frame);
