#pragma once
// One instance per display. The main frame's X window carries the class
// INSTANCE_WINDOW_CLASS; a second start looks for a shown window of that
// class on its display (on the screen, or minimised).

#include <string>
#include <vector>

constexpr const char* INSTANCE_WINDOW_NAME = "Corvid";
constexpr const char* INSTANCE_WINDOW_CLASS = "CorvidNR";

// True when a shown window of the instance class exists on the display
// (the last one found is kept for activate_running_instance). False when
// there is no X display.
bool find_running_instance();

// Raises the window found by the last probe and hands it `files` (the
// UTF-8 names, each followed by NUL, in the window's property
// INSTANCE_FILES_PROPERTY). False when the probe found no window.
bool activate_running_instance(const std::vector<std::string>& files);
constexpr const char* INSTANCE_FILES_PROPERTY = "CORVID_DROPPED_FILES";

// Marks the main frame's realized X window (on the given Xlib display) as
// this program's instance window. Returns 1.
int init_main_window(void* x_display, unsigned long x_window);
