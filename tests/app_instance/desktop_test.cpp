// The whole program on a desktop with a window manager, as a user meets
// it: it starts maximised, is restored, made small and closed, and GTK
// warns of nothing on the way (any warning ends the program at once).

#include "app/instance.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>

// After the test framework: Xlib's macros (None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// Checks done before every sleep of 50 ms and gives up only when a check fails after the deadline,
// so done always runs at least once.
bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct Window_Size {
    int width;
    int height;
};

bool same_size(const Window_Size& a, const Window_Size& b)
{
    return a.width == b.width && a.height == b.height;
}

// X protocol errors are swallowed: windows found in the tree can vanish between query and use, and
// Xlib's default handler would end the test process.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// An X display of its own, 1280 x 1024, with a window manager on it.
class Desktop {
public:
    Desktop()
    {
        // Installed before any connection, so errors during the search for a free display are
        // swallowed too.
        XSetErrorHandler(ignore_x_error);
        // A display number that no other server holds.
        for (int number = 73; number < 99 && !display; ++number) {
            name = ":" + std::to_string(number);
            if (path_exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            server = std::make_unique<Background_Program>(std::vector<std::string>{
                "/usr/bin/Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
            // Stops waiting when the display opens or when Xvfb has exited, for instance after
            // losing a race for the number; the loop then moves on to the next number.
            wait_for([&] { return (display = XOpenDisplay(name.c_str())) || !server->running(); }, 30s);
        }
        // Without a display nothing more is started; the test's first assertion reports it.
        if (!display)
            return;
        window_manager = std::make_unique<Background_Program>(std::vector<std::string>{"/usr/bin/openbox"},
                                                              Environment_Changes{{"DISPLAY", name}});
        // managed turns true only once an EWMH manager has announced itself on the root window;
        // set_maximised depends on one.
        managed = wait_for([&] { return has_window_manager(); }, 30s);
    }
    ~Desktop()
    {
        // Teardown runs in reverse of start-up: window manager first, then this connection, then
        // the server.
        window_manager.reset();
        if (display)
            XCloseDisplay(display);
        server.reset();
    }

    // False means the atom is created if it is missing, so these names always yield an atom.
    Atom atom(const char* atom_name) { return XInternAtom(display, atom_name, False); }

    // The program's frame: the shown window of the instance class.
    Window frame()
    {
        Window found = 0;
        // Three levels below the root: a reparenting window manager puts client windows under its
        // own frame windows, so the top level alone would miss them.
        find_frame(DefaultRootWindow(display), 3, found);
        return found;
    }

    Window_Size size_of(Window window)
    {
        // Zeroed attributes yield 0 x 0 if the query fails.
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return {attributes.width, attributes.height};
    }

    bool maximised(Window window)
    {
        Atom type;
        int format;
        unsigned long count = 0, remaining;
        unsigned char* data = nullptr;
        bool vertically = false;
        // Reads up to 32 atoms of _NET_WM_STATE and counts the window as maximised when the
        // vertical flag is among them; the horizontal flag is not checked.
        if (XGetWindowProperty(display, window, atom("_NET_WM_STATE"), 0, 32, False, XA_ATOM, &type, &format,
                               &count, &remaining, &data) == Success && data) {
            const Atom* states = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                vertically = vertically || states[i] == atom("_NET_WM_STATE_MAXIMIZED_VERT");
        }
        // Xlib may return data even when no atom matched, so it is freed whatever the outcome.
        if (data)
            XFree(data);
        return vertically;
    }

    // Asks the window manager to maximise or restore the window.
    void set_maximised(Window window, bool maximise)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_WM_STATE");
        event.xclient.format = 32;
        // This is the EWMH state message sent to the root. l[0] 1 adds the state and 0 removes it;
        // l[1] and l[2] name both maximise states; l[3] 1 marks the request as coming from a
        // normal application.
        event.xclient.data.l[0] = maximise ? 1 : 0;
        event.xclient.data.l[1] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        event.xclient.data.l[2] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        event.xclient.data.l[3] = 1;
        // These masks are what route the message to the window manager rather than to any other
        // client.
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        // Flushed so the request leaves before the caller starts polling for its effect.
        XFlush(display);
    }

    void resize(Window window, unsigned width, unsigned height)
    {
        // A plain request the window manager may adjust, as the minimum-size check in the test
        // relies on.
        XResizeWindow(display, window, width, height);
        XFlush(display);
    }

    // What the window's close box does.
    void close(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        // An empty event mask delivers the message to the client that owns the window, which is
        // how a close box's WM_DELETE_WINDOW arrives.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    std::string name;
    Display* display = nullptr;
    bool managed = false;

private:
    bool has_window_manager()
    {
        Atom type;
        int format;
        unsigned long count = 0, remaining;
        unsigned char* data = nullptr;
        // An EWMH manager sets _NET_SUPPORTING_WM_CHECK on the root to a single window id; finding
        // exactly one value counts as the manager being up.
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), atom("_NET_SUPPORTING_WM_CHECK"),
                                              0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                                              &data) == Success
            && count == 1;
        if (data)
            XFree(data);
        return found;
    }

    void find_frame(Window parent, int depth, Window& found)
    {
        Window root, up;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count))
            return;
        // Depth-first over the children, stopping as soon as found is set.
        for (unsigned i = 0; i < count && !found; ++i) {
            XClassHint hint{};
            if (XGetClassHint(display, children[i], &hint)) {
                // A match needs the program's window class and a viewable map state, so unmapped
                // or hidden windows of the program are skipped.
                if (hint.res_class && std::strcmp(hint.res_class, INSTANCE_WINDOW_CLASS) == 0) {
                    XWindowAttributes attributes{};
                    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                        found = children[i];
                }
                // XGetClassHint allocates both strings, so both are freed whether or not the class
                // matched.
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            // Depth 3 from the root reaches great-grandchildren and no further.
            if (!found && depth > 1)
                find_frame(children[i], depth - 1, found);
        }
        if (children)
            XFree(children);
    }

    std::unique_ptr<Background_Program> server;
    std::unique_ptr<Background_Program> window_manager;
};

} // namespace

TEST(Desktop, StartRestoreShrinkAndCloseWithoutAToolkitWarning)
{
    Desktop desktop;
    ASSERT_NE(desktop.display, nullptr) << "no X server could be started";
    ASSERT_TRUE(desktop.managed) << "the window manager did not start";

    Temp_Dir home;
    // The temporary HOME keeps the run away from the user's files. With G_DEBUG=fatal-warnings,
    // any GTK warning aborts the program, and the test sees that as the program no longer running.
    Background_Program program({CORVID_EXE}, {{"DISPLAY", desktop.name},
                                              {"HOME", home.path()},
                                              {"G_DEBUG", "fatal-warnings"}});
    ASSERT_TRUE(program.started());
    Window frame = 0;
    // The assignment inside the predicate keeps the last id found; the trailing && frame catches
    // the case where the wait ended because the program exited.
    ASSERT_TRUE(wait_for([&] { return (frame = desktop.frame()) != 0 || !program.running(); }, 60s) && frame)
        << "the frame never showed";
    EXPECT_TRUE(wait_for([&] { return desktop.maximised(frame) || !program.running(); }, 20s)
                && program.running())
        << "the frame was not shown maximised";

    // Restored, the frame has the size it was given before it was
    // maximised: 80 % of the screen, at least 1024 x 700.
    const auto maximised = desktop.size_of(frame);
    desktop.set_maximised(frame, false);
    ASSERT_TRUE(wait_for([&] { return !desktop.maximised(frame) || !program.running(); }, 20s));
    // The state flag and the size can change at different moments, so both are waited for before
    // the restored size is read.
    ASSERT_TRUE(wait_for([&] { return !same_size(desktop.size_of(frame), maximised) || !program.running(); }, 20s))
        << "the frame kept its maximised size";
    ASSERT_TRUE(program.running());
    const auto restored = desktop.size_of(frame);
    EXPECT_GE(restored.width, 1024);
    EXPECT_GE(restored.height, 700);

    // Made small, it keeps the least size its panes need.
    XSizeHints hints{};
    long supplied = 0;
    // The minimum size must reach the window manager as a normal-hints minimum larger than 500 x
    // 350, so the 500 x 350 request below has to be clamped.
    ASSERT_TRUE(XGetWMNormalHints(desktop.display, frame, &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize);
    EXPECT_GT(hints.min_width, 500);
    EXPECT_GT(hints.min_height, 350);
    desktop.resize(frame, 500, 350);
    ASSERT_TRUE(wait_for([&] { return !same_size(desktop.size_of(frame), restored); }, 20s))
        << "the frame did not change its size";
    const auto small = desktop.size_of(frame);
    EXPECT_GE(small.width, hints.min_width);
    EXPECT_GE(small.height, hints.min_height);
    // A second resize, from the clamped size, gives the layout another pass that must also stay
    // free of warnings.
    desktop.resize(frame, 1100, 800);
    EXPECT_TRUE(wait_for([&] { return !same_size(desktop.size_of(frame), small) || !program.running(); }, 20s));
    ASSERT_TRUE(program.running()) << "the program ended on a toolkit warning";

    desktop.close(frame);
    ASSERT_TRUE(wait_for([&] { return !program.running(); }, 30s)) << "the close box did not end the program";
    const int status = program.stop();
    // Status 0 from a normal exit shows that the close box ended the program, not a fatal
    // warning's abort.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
