/*
 * Checks on a real X display which windows find_running_instance takes for a running instance: one
 * of the exact class that is viewable or iconic, or one marked by init_main_window, on whose
 * property activate_running_instance leaves the files. Test_Window makes each window for the
 * length of a scope and syncs after every change, so the next query sees it. Each test is skipped
 * when no display opens.
 */
#include "app/instance.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool...) must come after the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A top-level X window of a given class, created on the test's display.
class Test_Window {
public:
    Test_Window(Display* display, const char* window_class, bool mapped) : display(display)
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        XClassHint hint;
        hint.res_name = const_cast<char*>("test");
        hint.res_class = const_cast<char*>(window_class);
        XSetClassHint(display, window, &hint);
        if (mapped)
            XMapWindow(display, window);
        // Without the sync the window and its class hint might not yet be on the server when the
        // test looks for them.
        XSync(display, False);
    }
    ~Test_Window()
    {
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    Window id() const { return window; }

private:
    Display* display;
    Window window;
};

class Os_Instance : public testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }
    Display* display = nullptr;
};

} // namespace

TEST_F(Os_Instance, OnlyAViewableWindowOfTheExactClassCounts)
{
    EXPECT_FALSE(find_running_instance());
    {
        // An unmapped window, a class one letter longer and a class that is only a prefix: none of
        // the three may count.
        Test_Window hidden(display, "CorvidNR", false);
        Test_Window longer(display, "CorvidNRx", true);
        Test_Window other(display, "Corvid", true);
        EXPECT_FALSE(find_running_instance());
        EXPECT_FALSE(activate_running_instance({"a.flv"}));
    }
    // The three above were destroyed at the end of their block, so this is the only test window of
    // the class left.
    Test_Window shown(display, "CorvidNR", true);
    EXPECT_TRUE(find_running_instance());
}

TEST_F(Os_Instance, AMinimisedWindowStillCounts)
{
    Test_Window minimised(display, "CorvidNR", false);
    EXPECT_FALSE(find_running_instance()) << "withdrawn";
    // What a window manager sets on a window it has minimised.
    Atom wm_state = XInternAtom(display, "WM_STATE", False);
    // Format 32 with two items: the state, then an icon window, None here.
    long state[2] = {IconicState, None};
    XChangeProperty(display, minimised.id(), wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    XSync(display, False);
    EXPECT_TRUE(find_running_instance());
}

TEST_F(Os_Instance, MarkedWindowIsFoundAndReceivesFiles)
{
    Test_Window frame(display, "SomethingElse", true);
    EXPECT_FALSE(find_running_instance());
    // The frame's class is not the one looked for, so only the mark from init_main_window can make
    // it found.
    EXPECT_EQ(init_main_window(display, frame.id()), 1);
    ASSERT_TRUE(find_running_instance());

    ASSERT_TRUE(activate_running_instance({"/tmp/a.flv", "b ü.flv"}));
    Atom property = XInternAtom(display, INSTANCE_FILES_PROPERTY, False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, frame.id(), property, 0, 1024, False, AnyPropertyType,
                                 &type, &format, &count, &remaining, &data),
              Success);
    ASSERT_NE(data, nullptr);
    // Each path is UTF-8 with a NUL after it: 10 + 1 bytes for /tmp/a.flv and 8 + 1 for the
    // second, whose ü takes two, 20 in all.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count),
              std::string("/tmp/a.flv\0b \xC3\xBC.flv\0", 20));
    XFree(data);
}
