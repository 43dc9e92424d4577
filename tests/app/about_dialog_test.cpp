/*
 * Checks the about dialog's two read-only notebook pages, its default Close button, and that a
 * real Enter key press ends it with wxID_OK; it also checks that the setup dialog is empty.
 * press_enter builds a GDK key event on the dialog's native window so that GTK's own key handling
 * acts on it. show_modal_and_answer schedules that press after the modal loop has started, and
 * cancels the dialog from a timer if nothing else ends it.
 */
#include "app/about_dialog.h"
#include "app/setup_dialog.h"
#include "tests/support/gui_test.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

wxString wx(const char* text)
{
    return wxString::FromUTF8(text);
}

// Presses Enter on a shown toplevel window the way the display server
// would deliver it, so the toolkit's own key handling decides what happens.
void press_enter(wxWindow* window)
{
    // Under GTK the handle is the GtkWidget; a window that is not realized has no GdkWindow, and
    // the test stops at the assertion below.
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    ASSERT_NE(gdk_window, nullptr);
    GdkDisplay* display = gdk_window_get_display(gdk_window);

    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The event holds its own reference to the window, because gdk_event_free releases it.
    event->key.window = GDK_WINDOW(g_object_ref(gdk_window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = GDK_KEY_Return;
    GdkKeymapKey* keys = nullptr;
    gint key_count = 0;
    // Takes the keycode from the keymap, so code that looks at hardware codes as well as keyvals
    // sees a real Return; with no keymap entry the code stays at the zero gdk_event_new gave it.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Return,
                                          &keys, &key_count) &&
        key_count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    // Attaches the event to the seat's keyboard, as a key press delivered by the display server
    // would be.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    // gdk_event_put queues a copy of the event, so the local event is freed right after.
    gdk_event_put(event);
    gdk_event_free(event);
}

// Shows `dialog` modally, runs `answer` once it is shown, and returns how
// the modal loop ended. A dialog still open after a generous bound is
// cancelled, so a dialog that ignores the answer fails instead of hanging.
int show_modal_and_answer(wxDialog& dialog, const std::function<void()>& answer)
{
    wxTimer give_up;
    // Ends the loop only while it is still modal, so the timer does nothing when the answer has
    // already closed the dialog.
    give_up.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    give_up.StartOnce(20000);
    // The queued call runs inside the loop that ShowModal starts, and it waits until the dialog is
    // really on screen so the key reaches a mapped window.
    dialog.CallAfter([&] {
        ASSERT_TRUE(pump_until([&] { return dialog.IsShownOnScreen(); }));
        answer();
    });
    return dialog.ShowModal();
}

wxTextCtrl* page_text(wxNotebook* notebook, size_t page)
{
    // Each page keeps its text control under the name "text"; a missing window, or one that is not
    // a text control, gives nullptr.
    wxWindow* text = notebook->GetPage(page)->FindWindow(wx("text"));
    return dynamic_cast<wxTextCtrl*>(text);
}

} // namespace

TEST(About_Dialog, Pages)
{
    About_Dialog dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), wx("About Corvid"));
    EXPECT_EQ(dialog.GetName(), wx("dialog"));

    auto* notebook = dynamic_cast<wxNotebook*>(dialog.FindWindow(wx("notebook")));
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);

    struct Page {
        const char* title;
        const char* text;
    } pages[] = {
        {"License", "Corvid 0.5.0 for Linux\n"
                    "\n"
                    "Build Date: Oct  3 2008\n"
                    "\n"
                    "Corvid is made by Quillon.\n"},
        {"Contributors", "This product use follow open source projects:\n"
                         "\n"
                         "  expat: https://libexpat.github.io/\n"
                         "  ffmpeg: https://ffmpeg.org/\n"
                         "  iconv: https://www.gnu.org/software/libiconv/\n"
                         "  libcurl: https://curl.se/libcurl/\n"
                         "  NSIS: https://nsis.sourceforge.io/\n"
                         "  OpenSSL: https://www.openssl.org/\n"
                         "  wxWidgets: https://www.wxwidgets.org/\n"},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(pages[i].title);
        EXPECT_EQ(notebook->GetPageText(i), wx(pages[i].title));
        EXPECT_EQ(notebook->GetPage(i)->GetName(), wx("panel"));
        wxTextCtrl* text = page_text(notebook, i);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetValue(), wx(pages[i].text));
        EXPECT_FALSE(text->IsEditable());
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_TRUE(text->HasFlag(wxHSCROLL)) << "long lines scroll instead of wrapping";
        EXPECT_EQ(text->GetMinSize(), wxSize(400, 200));
    }
}

TEST(About_Dialog, CloseIsTheDefaultButton)
{
    About_Dialog dialog(nullptr);
    auto* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), wx("&Close"));
    EXPECT_EQ(close->GetName(), wx("button"));
    // Being the default item is what lets a bare Enter press the Close button, which EnterCloses
    // relies on.
    EXPECT_EQ(dialog.GetDefaultItem(), close);
}

TEST(About_Dialog, EnterCloses)
{
    About_Dialog dialog(nullptr);
    // The result is wxID_OK, not the timer's wxID_CANCEL, so Enter closed the dialog rather than
    // the 20-second bound.
    EXPECT_EQ(show_modal_and_answer(dialog, [&] { press_enter(&dialog); }), wxID_OK);
}

TEST(Setup_Dialog, IsAnEmptyTitledDialog)
{
    Setup_Dialog dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), wx("Setup"));
    EXPECT_EQ(dialog.GetName(), wx("dialog"));
    EXPECT_TRUE(dialog.GetChildren().empty());
}
