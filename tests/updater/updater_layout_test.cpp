/*
 * Builds a frame with one status line of at least 300 pixels and an OK button, then checks that
 * show_updater_status widens the client area only for a text that needs more room and narrows it
 * back for a short one. SetUp creates the layout, adds the button and finishes it before showing
 * the frame. TearDown waits on a weak reference until the frame is really deleted.
 */
#include "app/updater/updater_layout.h"
#include "tests/support/gui_test.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

namespace {

class Updater_Layout_Test : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("layout"), wxDefaultPosition,
                            wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        layout = create_updater_layout(frame, wxString::FromUTF8("Short"), wxSize(300, 22));
        add_updater_button(layout, wxID_OK, wxString::FromUTF8("OK"));
        finish_updater_layout(frame, layout);
        frame->Show();
        pump_events();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // wxWidgets defers deleting a top-level window after Destroy, so waiting for the weak
        // reference to clear keeps the next test from starting while this frame still exists.
        pump_until([&] { return !frame; });
    }

    int client_width() const { return frame->GetClientSize().x; }

    // A weak reference, so TearDown can tell when wxWidgets has deleted the frame and never
    // touches a deleted window.
    wxWeakRef<wxFrame> frame;
    Updater_Layout layout;
};

} // namespace

TEST_F(Updater_Layout_Test, TheWindowFollowsTheTextAndKeepsTheStatusLinesLeastWidth)
{
    // The width of the frame for the short first text. The status line's 300-pixel least width
    // holds it at 300 or more.
    const int least = client_width();
    EXPECT_GE(least, 300);

    // Text of the least width leaves the window as it is.
    show_updater_status(frame, layout, wxString::FromUTF8("Another short text"));
    EXPECT_EQ(client_width(), least);
    EXPECT_EQ(layout.status_text->GetLabel().utf8_string(), "Another short text");

    // A longer text widens the window to show it whole.
    const wxString long_text = wxString::FromUTF8(std::string(40, 'W').c_str());
    // Forty wide 'W' characters, so the text needs more than the least width and the window has to
    // grow.
    show_updater_status(frame, layout, long_text);
    EXPECT_GT(client_width(), least);
    // The status line is at least as wide as its best size, so the long text is shown whole and
    // not cut.
    EXPECT_GE(layout.status_text->GetSize().x, layout.status_text->GetBestSize().x);

    // A short one again brings it back.
    show_updater_status(frame, layout, wxString::FromUTF8("Short"));
    // Returning to exactly the first width shows that the window shrinks back, not merely that it
    // stops growing.
    EXPECT_EQ(client_width(), least);
}
