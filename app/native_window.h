#pragma once

class wxTopLevelWindow;

// Hands the frame's X window to the instance marking of the OS layer (its
// WM_CLASS becomes the instance class). Returns what that gives; nothing
// happens off X11.
int mark_instance_window(wxTopLevelWindow* frame);
