#include "app/instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

namespace {

// The window the last probe found; 0 when none.
Window instance_window = 0;

// Window managers put each top-level window inside frames of their own, so
// the probe looks a few levels below the root.
constexpr int PROBE_DEPTH = 3;

// An X error (a window that vanished during the walk) must not end the
// program, as Xlib's default handler would.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

bool has_instance_class(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    bool match = hint.res_class && std::strcmp(hint.res_class, INSTANCE_WINDOW_CLASS) == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

// Minimised by the window manager: its WM_STATE says iconic.
bool is_iconic(Display* display, Window window)
{
    Atom wm_state = XInternAtom(display, "WM_STATE", True);
    if (wm_state == None)
        return false;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wm_state, 0, 1, False, wm_state, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32 && count >= 1)
        iconic = *reinterpret_cast<long*>(data) == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

// A shown window: on the screen, or minimised (which unmaps it).
bool is_shown(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
        return true;
    return is_iconic(display, window);
}

void probe_children(Display* display, Window parent, int depth)
{
    Window root, up;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        if (has_instance_class(display, children[i]) && is_shown(display, children[i]))
            instance_window = children[i]; // the last one found wins
        else if (depth > 1)
            probe_children(display, children[i], depth - 1);
    }
    if (children)
        XFree(children);
}

// Runs `work` with a connection to the default display; false when there is
// none.
template <typename Work>
bool with_display(Work work)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(ignore_x_error);
    work(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return true;
}

} // namespace

bool find_running_instance()
{
    instance_window = 0;
    with_display([](Display* display) {
        probe_children(display, DefaultRootWindow(display), PROBE_DEPTH);
    });
    return instance_window != 0;
}

bool activate_running_instance(const std::vector<std::string>& files)
{
    if (!instance_window)
        return false;
    std::string block;
    for (const std::string& name : files) {
        block += name;
        block += '\0';
    }
    return with_display([&](Display* display) {
        Atom property = XInternAtom(display, INSTANCE_FILES_PROPERTY, False);
        Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        XChangeProperty(display, instance_window, property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(block.data()),
                        static_cast<int>(block.size()));
        XMapRaised(display, instance_window);
    });
}

int init_main_window(void* x_display, unsigned long x_window)
{
    if (!x_display || !x_window)
        return 1;
    Display* display = static_cast<Display*>(x_display);
    XClassHint hint;
    hint.res_name = const_cast<char*>(INSTANCE_WINDOW_NAME);
    hint.res_class = const_cast<char*>(INSTANCE_WINDOW_CLASS);
    XSetClassHint(display, x_window, &hint);
    XFlush(display);
    return 1;
}
